// The decoy remote's yard SENUELOS: the powder store POLVORIN whose COMANDO's page shows the button
// of the remote he holds (SENUELOOFF) where the pistol's stands.
#include "ConstructorDatos/MisionSenuelos.h"

#include "ConstructorDatos/MisionPolvorin.h"

std::string TextoMisionSenuelosDemo() {
    std::string t = TextoMisionPolvorinDemo();
    const std::string items = ".ITEMS ( IT_PISTOLA_S IT_CUCHILLO_S IT_LATA_COMIDA_S )";
    const size_t k = t.find(items);
    if (k == std::string::npos) return {};
    t.replace(k, items.size(), ".ITEMS ( IT_CUCHILLO_S IT_LATA_COMIDA_S IT_SENUELOOFF_S )");
    return t;
}
