#include "program_icon.h"

#include <QDir>
#include <QFileInfo>

namespace lab {

QIcon programIcon(const QString& programName) {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString file =
            sizes.filePath(size + QStringLiteral("/apps/") + programName + QStringLiteral(".png"));
        if (QFileInfo(file).isFile()) icon.addFile(file);
    }
    return icon;
}

} // namespace lab
