// What the two calculator windows are both built from, beyond the controls every window has:
// text boxes, the target frame with its three tolerance options, the busy pointer on
// "Calculate =>" and the writing of a ResultView into the result labels. Each window still
// lists its own controls: the two definitions differ in many small places (positions, sizes,
// fonts, tab order), and only the target frame is alike in both.
#pragma once

#include "controls.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QRect;
class QWidget;

namespace ohmpair {

struct ResultView;

// The fonts the calculator definitions repeat.
inline constexpr FontSpec CaptionFont{"System", 9.75, true}; // "Resulting R:" ... "Max. Error:"
inline constexpr FontSpec ResultFont{"Arial", 9, true};      // the result labels Label1(n)
inline constexpr FontSpec UnitFont{"Symbol", 9.75, true};    // the ohm and percent signs Label10(n)
inline constexpr FontSpec ButtonFont = ClassicFont;          // buttons and box of the two-unknown window
inline constexpr FontSpec OptionFont{"Arial", 9, true};      // Label9 and the three options
inline constexpr FontSpec FrameFont{"Arial", 9.75, true};    // the caption of Frame1

// The ohm sign of the unit labels: the character itself, drawn in the label's own font.
QString OhmSign();

// A single-line box that holds at most 8 characters, typed or pasted. It is a child of the
// window lying over a frame's area, so it is raised above that frame.
QLineEdit* AddTextBox(QWidget* window, const char* name, const QRect& place, std::optional<FontSpec> font,
                      const QString& accessibleName);

// Frame1 " Target Resistance" at left, top (2175 x 2535 twips), holding the target's ohm
// sign, the heading "Use Res. Tolerance:" and the options "1%", "5%" (selected) and "10%".
// The options form one Tab stop, at the selected one; the arrow keys move the selection
// and each move is a click on the option reached.
struct TargetFrame {
    QGroupBox* frame;          // Frame1
    QLabel* ohmSign;           // Label10(0)
    QLabel* heading;           // Label9
    QRadioButton* onePercent;  // Option1(0)
    QRadioButton* fivePercent; // Option2
    QRadioButton* tenPercent;  // Option3
};
TargetFrame AddTargetFrame(QWidget* window, int left, int top);

// The value a typed text stands for: its leading number, narrowed to single precision.
float TypedValue(const QLineEdit& box);

// Gives each result label its row caption as a description, so that a screen reader on a
// figure also says what it is. A row without a result label (null) is skipped.
void DescribeResultRows(const std::array<QLabel*, 5>& captions, const std::array<QLabel*, 5>& results);

// Writes every text the view carries into its label; a text the view leaves out, or a row
// the window has no label for, leaves the label as it is.
void ShowResults(const ResultView& view, const std::array<QLabel*, 5>& labels);

// The hourglass on one button (not the window, not the screen) for as long as it lives,
// then the default pointer again, however the calculation ends.
class BusyPointer {
public:
    explicit BusyPointer(QWidget& button);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QWidget& button_;
};

// Arrow keys within a group of options: Down and Right select the next, Up and Left the
// previous, round the group, each move a click. Keeps the group one Tab stop: only the
// selected option takes the focus by Tab.
class OptionKeys : public QObject {
    Q_OBJECT
public:
    OptionKeys(const std::array<QRadioButton*, 3>& options, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepOneTabStop();

    std::array<QRadioButton*, 3> options_{};
};

} // namespace ohmpair
