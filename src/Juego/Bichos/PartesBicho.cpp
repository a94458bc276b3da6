// The smaller parts' readers and per-tick steps.
#include "Juego/Bichos/PartesBicho.h"

#include "Juego/Bichos/Bicho.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

// Turns names and tagged nodes into the entity's small records. The name lookup answers with the
// table position plus one, so the table's order is the numbering: ZODIAC, the eighth entry, gives
// 8. The two Load methods fill their record in place from the node's tags, with 0 for a missing
// number, then set a ready flag and return 0. Both use the node without testing it, so it must not
// be null.
uint32_t GetTipoAproximacionNombre(const char* nombre) {
    static const char* const kNombres[] = {"SOLIDO_SIMPLE",
                                           "SOLIDO_SIMPLE_CON_ALTURA",
                                           "SOLIDO_SIMPLE_ASEGURA_LLEGADA",
                                           "SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO",
                                           "SOLIDO_SIMPLE_FLOTANTE_AGUA",
                                           "APROXIMACION_A_PELO",
                                           "APROXIMACION",
                                           "ZODIAC",
                                           "PRECONFIGURADO",
                                           "PRECONFIGURADO_HABITACULO",
                                           "ASCENSOR",
                                           "ESCONDITE",
                                           "ESCALA_DESENROLLABLE",
                                           "GANCHO",
                                           "VENTANA",
                                           "ESCALA_AUTOMATICA"};
    if (!nombre) return 0;
    for (uint32_t i = 0; i < sizeof kNombres / sizeof kNombres[0]; i++)
        if (IgualTextoSinCaso(nombre, kNombres[i])) return i + 1;
    return 0;
}

int TipoAproximacion::Load(const NodoMsb* nodo) {
    tipo = uint32_t(nodo->GetIntTag("TIPO", 0));
    puntos.clear();
    if (const NodoMsb* l = nodo->FindTag("PUNTOS")) {
        const int32_t n = l->GetNumElementos();
        // A negative count is turned into an empty list, as a direct conversion to size_t would
        // ask for a huge one.
        puntos.resize(size_t(n > 0 ? n : 0));
        for (int32_t i = 0; i < n; i++) {
            PuntoAproximacion& p = puntos[size_t(i)];
            l->GetElemento(i)->GetVector3(p.pos[0], p.pos[1], p.pos[2]);
        }
    }
    cargado = 1;
    return 0;
}

int EstadoLogico::Load(const NodoMsb* nodo, Bicho* d) {
    dueno = d;
    // Current and pending state start equal, so a loaded record shows no difference between them.
    actual = pendiente = nodo->GetIntTag("ESTADO", 0);
    valido = 1;
    return 0;
}
