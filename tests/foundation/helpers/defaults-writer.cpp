// Writes `count` integer keys "<prefix>.<i>" into a user-defaults file, one set at a time.
#include "foundation/UserDefaults.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(QString::fromLocal8Bit(argv[1])));
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    for (int i = 0; i < count; ++i)
        if (!defaults->setInteger(prefix + QLatin1Char('.') + QString::number(i), i))
            return 1;
    return 0;
}
