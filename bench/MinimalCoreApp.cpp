// The yardstick for one calculation of pelmora-calc as a whole process: the least a Qt
// command-line program does, a QCoreApplication that prints one line.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    std::puts("pelmora");
    return 0;
}
