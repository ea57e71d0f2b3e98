// The file dialogs of the finder behind a small interface, so a test can answer them with a
// path instead of a dialog it cannot click.
#pragma once

#include <QString>

class QWidget;

namespace ohmpair {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An empty text: the user cancelled.
    virtual QString OpenStockFile(QWidget* parent, const QString& start) = 0;
    // A KiCad schematic or a bill of materials as CSV.
    virtual QString OpenDesignFile(QWidget* parent, const QString& start) = 0;
    virtual QString SaveCsvFile(QWidget* parent, const QString& start) = 0;
};

// The platform's own file dialogs.
class DialogFileChooser final : public FileChooser {
public:
    QString OpenStockFile(QWidget* parent, const QString& start) override;
    QString OpenDesignFile(QWidget* parent, const QString& start) override;
    QString SaveCsvFile(QWidget* parent, const QString& start) override;
};

} // namespace ohmpair
