// The window host: one instance of the instrument build in a real window, driven through stdin.
// Usage: kervex-window-host [width height [--opened-before]]. Prints "ready" once the window shows,
// then answers each command line on stdin with one line on stdout (see WindowHost). With
// --opened-before the instance has shown its window before, so the about box does not open.

#include "WindowHost.h"

#include <iostream>
#include <string>

namespace
{
/** Reads command lines from stdin and runs each on the message thread; the answer goes to stdout
    from there. The end of stdin quits. The thread waits for nothing on the message thread. */
class CommandReader final : public juce::Thread
{
public:
    explicit CommandReader (WindowHost& h) : juce::Thread ("window host commands"), host (h) {}

    void run() override
    {
        std::string line;
        while (! threadShouldExit() && std::getline (std::cin, line))
        {
            juce::MessageManager::callAsync ([this, command = juce::String (line)]
            {
                const auto answer = host.handle (command);
                std::cout << answer << std::endl;
            });
        }
        juce::MessageManager::callAsync ([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    }

private:
    WindowHost& host;
};
} // namespace

int main (int argc, char** argv)
{
    const int width = argc > 2 ? std::atoi (argv[1]) : kervex::editor::wideWidth;
    const int height = argc > 2 ? std::atoi (argv[2]) : kervex::editor::wideHeight;

    juce::ScopedJuceInitialiser_GUI juce;
    {
        WindowHost host (width, height, argc > 3 && juce::String (argv[3]) == "--opened-before");
        CommandReader reader (host);
        juce::MessageManager::callAsync ([&reader]
        {
            std::cout << "ready" << std::endl;
            reader.startThread();
        });
        juce::MessageManager::getInstance()->runDispatchLoop();
        // std::getline cannot be interrupted: the driver closes stdin, which ends the reader.
        reader.stopThread (2000);
    }
    return 0;
}
