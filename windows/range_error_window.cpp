#include "range_error_window.h"

#include "alert_sink.h"
#include "fonts.h"
#include "pictures.h"
#include "program.h"
#include "twips.h"

#include <QLabel>
#include <QPushButton>

namespace ohmpair {

RangeErrorWindow::RangeErrorWindow(Program& program)
    : ProgramWindow(program, {"Form5", "Error !", QRect(4260, 4110, 3390, 1590), Border::Dialog}) {
    // The window's own font is bold; every control sets a regular one of its own.
    setFont(DefinitionFont({"MS Sans Serif", 8.25, true}));
    const QFont controlFont = DefinitionFont({"MS Sans Serif", 8.25});

    Label1 = new QLabel(QStringLiteral("Value(s) Supplied Out of Range"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(855, 360, 2400, 300));
    Label1->setFont(controlFont);

    // The picture sits at the box's top-left corner, with no border; it takes no focus.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twips(195, 240, 570, 555));
    Picture1->setFont(controlFont);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(WarningPicture());
    Picture1->setAccessibleName(QStringLiteral("Warning"));

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(990, 885, 1335, 465));
    Command1->setFont(controlFont);
    Command1->setFocus();
    // Enter dismisses the window; with no cancel button, Escape does nothing.
    SetDefaultButton(Command1);
    connect(Command1, &QPushButton::clicked, this, &RangeErrorWindow::Command1_Click);

    Form_Load();
}

// The creation beep: the first report of a run sounds twice, the report's beep and this one.
void RangeErrorWindow::Form_Load() { program().Alert().Beep(); }

// Hidden, not destroyed: the next report shows this same window again.
void RangeErrorWindow::Command1_Click() { hide(); }

} // namespace ohmpair
