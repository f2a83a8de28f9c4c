#pragma once

#include <juce_events/juce_events.h>

// The one animation clock of the editor's widgets: a single 16 ms timer that ticks every
// registered client, running only while at least one is registered. Clients read the time
// themselves (UiClock), so the period sets the frame rate, not the speed of an animation.
//
// The ticker is a shared resource, not a static: each client holds it through a Handle, so it
// lives exactly as long as some widget of some editor does and goes before JUCE shuts down.
// Message thread only.
class TamUiTicker : private juce::Timer
{
public:
    struct Client;
    using Handle = juce::SharedResourcePointer<TamUiTicker>;

    static constexpr int periodMs = 16;

    TamUiTicker() = default;
    ~TamUiTicker() override;

    // A handle to the shared ticker, creating it when no editor holds one yet.
    static Handle getInstance() { return {}; }

    void addClient (Client* client);
    void removeClient (Client* client);

    // One pass over the clients, as the timer makes it; public so tests can step it.
    void tickClients();

    bool isRunning() const noexcept { return isTimerRunning(); }
    int getIntervalMs() const noexcept { return getTimerInterval(); }
    int getNumClients() const noexcept { return clients.size(); }

private:
    void timerCallback() override { tickClients(); }

    juce::Array<Client*> clients;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TamUiTicker)
};

// A widget that animates. It keeps the shared ticker alive for its own life and leaves it on
// destruction, registered or not, so a pass never reaches a deleted client.
struct TamUiTicker::Client
{
    virtual ~Client() { ticker->removeClient (this); }
    virtual void tick() = 0;

protected:
    TamUiTicker::Handle ticker;
};
