#pragma once

#include <QString>
#include <functional>

class QWidget;

// The library's main windows by class name ("TF_LinhaProducao", "TF_ProducaoAutomatizada").
// A window module registers its factory (a static registration only stores the function, so it
// is safe before any QApplication exists); the exports create windows through it.
class WindowRegistry
{
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    static void registerWindow(const QString &className, Factory factory);
    static void unregisterWindow(const QString &className);
    static bool contains(const QString &className);
    // A new window, or nullptr when no factory is registered under that name.
    static QWidget *create(const QString &className, QWidget *parent = nullptr);
};
