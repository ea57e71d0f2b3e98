// The alert beep goes through this small interface so that tests can count beeps.
#pragma once

namespace ohmpair {

class AlertSink {
public:
    virtual ~AlertSink() = default;
    virtual void Beep() = 0;
};

// The platform's standard alert sound.
class PlatformAlert final : public AlertSink {
public:
    void Beep() override;
};

} // namespace ohmpair
