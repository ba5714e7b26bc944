// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

class AppContext;

// The application object; owns the context and, through it, every long-lived object.
class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);
    ~App() override;

    // Runs the start-up wiring; false when the application cannot start.
    bool initialize();

    // The context of the running application; valid while the App exists.
    static AppContext* context();

    // The event loop's result when the application must start again in place.
    static constexpr int RestartExitCode = 75;

private:
    AppContext* m_context;
};
