/*
 * Each request runs Qt's own modal file dialog and hands back the chosen path, or an empty text
 * when it is cancelled. Nothing is opened, read or written here: the caller must check for the
 * empty text and do the file work itself.
 */
#include "file_chooser.h"

#include <QFileDialog>

namespace ohmpair {

QString DialogFileChooser::OpenStockFile(QWidget* parent, const QString& start) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Stock File"), start,
                                        QStringLiteral("Stock lists (*.txt *.csv *.stock);;All files (*)"));
}

QString DialogFileChooser::OpenDesignFile(QWidget* parent, const QString& start) {
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Design"), start,
        QStringLiteral("Designs (*.kicad_sch *.csv);;KiCad schematics (*.kicad_sch);;Bills of materials "
                       "(*.csv);;All files (*)"));
}

QString DialogFileChooser::SaveCsvFile(QWidget* parent, const QString& start) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export CSV"), start,
                                        QStringLiteral("CSV files (*.csv);;All files (*)"));
}

} // namespace ohmpair
