#include "range_error_window.h"

#include "alert_sink.h"
#include "controls.h"
#include "pictures.h"
#include "twips.h"

#include <QLabel>
#include <QPushButton>

namespace ohmpair {

RangeErrorWindow::RangeErrorWindow(AlertSink& alert)
    : ProgramWindow({"Form5", "Error !", QRect(4260, 4110, 3390, 1590), Border::Dialog}), alert_(alert) {
    // The window's own font is bold; every control sets a regular one of its own.
    setFont(DefinitionFont({"MS Sans Serif", 8.25, true}));

    // The message is centred in its height, as a label's text is unless placed otherwise.
    Label1 = AddLabel(this, "Label1", QStringLiteral("Value(s) Supplied Out of Range"),
                      twips(855, 360, 2400, 300), ClassicFont, Qt::AlignLeft | Qt::AlignVCenter);

    // The picture sits at the box's top-left corner, with no border; it takes no focus.
    Picture1 = AddLabel(this, "Picture1", QString(), twips(195, 240, 570, 555), ClassicFont);
    Picture1->setPixmap(WarningPicture());
    Picture1->setAccessibleName(QStringLiteral("Warning"));

    Command1 = AddButton(this, "Command1", QStringLiteral("OK"), twips(990, 885, 1335, 465), ClassicFont);
    Command1->setFocus();
    // Enter dismisses the window; with no cancel button, Escape does nothing.
    SetDefaultButton(Command1);
    connect(Command1, &QPushButton::clicked, this, &RangeErrorWindow::Command1_Click);

    Form_Load();
}

// The creation beep: the first report of a run sounds twice, the report's beep and this one.
void RangeErrorWindow::Form_Load() { alert_.Beep(); }

// Hidden, not destroyed: the next report shows this same window again.
void RangeErrorWindow::Command1_Click() { hide(); }

} // namespace ohmpair
