// Ammunition items.
#include "Juego/Comportamientos/ComporCargador.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

namespace {

// Keeps a magazine's bullets, units and weapon kind in the three words of its item record. Init
// resets the record and fills it from the mission parameters, turning the kind's name into a
// number; GetTextoInfo shows the bullets against that kind's limit. Serializa carries the same
// three words to or from a saved game.
void DatosPorDefecto(DatosEspecificos& d) {
    d = DatosEspecificos();
    d.palabras[0] = 0;
    d.palabras[1] = 1;
    d.palabras[2] = CARGADOR_PISTOLA;
}

} // namespace

// The first whole match wins, so "cargador_zeta" gives 4; a null name skips the search and ends as
// a pistol magazine.
int32_t ComporCargador::TipoPorNombre(const char* nombre) {
    // Whole names: "CARGADOR_RIFLE" is not taken for "CARGADOR_RIFLECORTO".
    static const struct {
        const char* nombre;
        int32_t tipo;
    } kTipos[] = {{"CARGADOR_BAZOOKA", CARGADOR_BAZOOKA},
                  {"CARGADOR_RIFLE", CARGADOR_RIFLE},
                  {"CARGADOR_RIFLECORTO", CARGADOR_RIFLECORTO},
                  {"CARGADOR_PISTOLA", CARGADOR_PISTOLA},
                  {"CARGADOR_ZETA", CARGADOR_ZETA},
                  {"CARGADOR_ARPON", CARGADOR_ARPON}};
    if (nombre)
        for (const auto& t : kTipos)
            if (IgualTextoSinCaso(nombre, t.nombre)) return t.tipo;
    return CARGADOR_PISTOLA;
}

int ComporCargador::Init(NodoMsb* parametros) {
    Libera();
    // Set before the parameters are looked at, so a null node leaves 0 bullets, 1 unit and the
    // pistol kind.
    DatosPorDefecto(datos);
    const int r = Compor::Init(parametros);
    if (parametros) {
        datos.palabras[0] = parametros->GetIntTag("NUMBALAS", 0);
        datos.palabras[1] = parametros->GetIntTag("NUMUNIDADES", 1);
        char nombre[200] = {};
        parametros->GetCadenaTag("TIPO_CARGADOR", nombre, int32_t(sizeof nombre), "");
        datos.palabras[2] = TipoPorNombre(nombre);
    }
    // The base result is handed back only here: the words are filled even when it is not 0.
    return r;
}

bool ComporCargador::GetTextoInfo(char* texto, int32_t tamano) {
    // The limit comes from the kind in the owner's data: this record when attached.
    const int32_t limite = bicho && bicho->datosTipo == &datos ? GetMaxMunicionCargador(bicho) : 0;
    return TextoPila(texto, tamano, datos.palabras[0], limite);
}

int ComporCargador::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { DatosPorDefecto(datos); })) return r;
    // One loop both writes and reads, so the order of the words is the saved format.
    for (int i = 0; i < 3; i++) s->SerializaInt32(grabar, datos.palabras[i]);
    if (s->HayError()) {
        Compor::Libera();
        return 1;
    }
    if (!grabar && bicho) Marca(bicho);
    return 0;
}
