// Writer of the training ground's mission: the whole squad, each member with its own user actions.
#pragma once

#include <string>
#include <vector>

struct MiembroEscuadra {
    const char* token;
    // Its place on the harbour's quay.
    int x, y;
    // Its user actions, class name and parameters ("AUUsarVehiculo [ .PUEDE_DISPARAR 0 ]").
    std::vector<std::string> acciones;
    std::vector<std::string> acciones2;
    bool saltaVallas;
    bool saltaAcantilados;
};

// The squad of the training ground, in its list's order.
const std::vector<MiembroEscuadra>& EscuadraDemo();
// The training ground's mission file: the harbour's, without briefing, with the squad in place of
// the commando and a panel for each member.
std::string TextoMisionEntrenoDemo();
// What the training ground's scenes add to its mission text: COMANDO's uniform, the soldiers and
// things the scenes are played on. Empty when the text is not as expected.
std::string ConEscenasEntreno(std::string t);
// A soldier on the squad's quay with no route, looking where he faces; a still one keeps his place,
// else he may walk to what draws him.
std::string SoldadoEntreno(const std::string& token, int x, int y, int angulo, bool quieto = true);
// An item carried from the start by a squad member.
struct CargaEscuadra {
    const char* dueno;
    const char* token;
    const char* compor;
    int peso; // grams
};
// Puts an item's text (or several) in the backpack of the squad member "dueno", after its container
// word; false when the text has no such member.
bool MeteEnMochila(std::string& t, const char* dueno, const std::string& item);
