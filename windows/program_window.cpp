#include "program_window.h"

#include "fonts.h"
#include "pictures.h"
#include "twips.h"

#include <QPushButton>
#include <QShortcut>

namespace ohmpair {

ProgramWindow::ProgramWindow(const WindowDefinition& definition) : QWidget(nullptr) {
    setObjectName(definition.name);
    setWindowTitle(definition.caption);
    setWindowIcon(WindowIcon());
    // A window that lists a font of its own sets it over this default.
    setFont(DefinitionFont(ClassicFont));
    // Closed from its title bar, a window is destroyed with its state; its next show makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);

    Qt::WindowFlags flags =
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (definition.border != Border::Dialog)
        flags |= Qt::WindowMinimizeButtonHint;
    if (definition.border == Border::Resizable)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);

    const QRect place = twips(definition.placeTwips.x(), definition.placeTwips.y(),
                              definition.placeTwips.width(), definition.placeTwips.height());
    move(place.topLeft());
    if (definition.border == Border::Fixed)
        setFixedSize(place.size());
    else
        resize(place.size());

    // A push button outside a dialog takes no Enter of its own, and a text box passes Enter
    // on; one window shortcut gives Enter the same meaning everywhere in the window.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WindowShortcut);
        connect(enter, &QShortcut::activated, this, &ProgramWindow::ActivateByEnter);
    }
}

void ProgramWindow::SetDefaultButton(QPushButton* button) {
    defaultButton_ = button;
    // Drawn as the default; inside a plain window Qt gives it no Enter of its own.
    button->setDefault(true);
}

void ProgramWindow::ActivateByEnter() {
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
        focused->click();
        return;
    }
    if (defaultButton_ && defaultButton_->isEnabled())
        defaultButton_->click();
}

} // namespace ohmpair
