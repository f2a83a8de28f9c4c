#include "ui/common/UiTicker.h"

TamUiTicker::~TamUiTicker()
{
    stopTimer();
}

void TamUiTicker::addClient (Client* client)
{
    clients.addIfNotAlreadyThere (client);

    if (!isTimerRunning())
        startTimer (periodMs);
}

void TamUiTicker::removeClient (Client* client)
{
    clients.removeFirstMatchingValue (client);

    if (clients.isEmpty())
        stopTimer();
}

void TamUiTicker::tickClients()
{
    // A client may add or remove clients from its tick: walk a copy, and skip any entry that
    // left the live list since the pass began; newcomers wait for the next pass.
    const auto pass = clients;

    for (auto* client : pass)
        if (client != nullptr && clients.contains (client))
            client->tick();
}
