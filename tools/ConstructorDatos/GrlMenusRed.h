// The demo's libraries of the network menus: the connection, the session list, the lobbies and the
// mission choice.
#pragma once

#include <cstdint>
#include <vector>

// The cooperative lobby's background "partidared", its "start" and "quickload" buttons, the slider's
// "BotonBarra" and the characters' "Cara_..." faces.
std::vector<uint8_t> GrlPartidaRedDemo();
// The network mission choice's background "missionsred" and its "start" button.
std::vector<uint8_t> GrlMisionesRedDemo();
// The connection screen's background "CONECION", its "START" button and the address label.
std::vector<uint8_t> GrlConexionDemo();
// The session list's background "SESSION" and its "JOIN", "CREATE" and "REFRESH" buttons.
std::vector<uint8_t> GrlSesionesDemo();
// The versus lobby's background "PARTIDA VERSUS".
std::vector<uint8_t> GrlVersusDemo();
