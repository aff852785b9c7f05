#pragma once

// Runs the whole program: the application object, the settings, the
// translation catalogue and the window, until the event loop ends. Takes no
// arguments because the program accepts no command-line options.
int runApplication();
