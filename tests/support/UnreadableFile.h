#pragma once

#include <juce_core/juce_core.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

/** While it lives, the file may not be read: its permissions are taken away and so is this
    thread's power to read past them (root's, who runs the tests here and could read any file).
    Writing in its folder stays allowed, so replacing the file would still succeed. */
class UnreadableFile
{
public:
    explicit UnreadableFile (const juce::File& f) : file (f)
    {
        changedMode = chmod (file.getFullPathName().toRawUTF8(), 0) == 0;
        savedCapabilities = changedMode && syscall (SYS_capget, &header, saved) == 0;

        if (! savedCapabilities)
            return;

        __user_cap_data_struct reduced[2] = { saved[0], saved[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        applied = syscall (SYS_capset, &header, reduced) == 0;
    }

    ~UnreadableFile()
    {
        // Only what was changed goes back: unread capabilities set back would be none at all.
        if (savedCapabilities)
            syscall (SYS_capset, &header, saved);

        if (changedMode)
            chmod (file.getFullPathName().toRawUTF8(), 0644);
    }

    bool applied = false;

private:
    juce::File file;
    bool changedMode = false, savedCapabilities = false;
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved[2] {};
};
