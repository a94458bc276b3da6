// The player characters' representations.
#include "Pantalla/Caras/RepresentacionesComando.h"

#include "utils/TextoSinCaso.h"

#include <iterator>

// Answers type questions from two constant tables, one searched by animation file name or read by
// row, the other searched by allied index. Several rows can share a type, so a row number and a
// type are different keys: rows 0 to 8 match their types, but row 9 is ali2.ani with type 8. The
// functions only read the tables and report a miss with -1 or null.
const RepresentacionComando TablaRepresentacionesComando[] = {
    {"kestrova.ani", 0, "COMANDO"},
    {"francot.ani", 1, "FRANCOTIRADOR"},
    {"lanchero.ani", 2, "LANCHERO"},
    {"artific.ani", 3, "ARTIFICIERO"},
    {"conduc.ani", 4, "CONDUCTOR"},
    {"espia.ani", 5, "ESPIA"},
    {"ravevur.ani", 6, "RAVEVUR"},
    {"ratero.ani", 7, "RATERO"},
    {"ali1.ani", 8, "CHUSMA"},
    {"ali2.ani", 8, "CHUSMA"},
    {"ali3.ani", 8, "CHUSMA"},
    {"alifus1.ani", 8, "CHUSMA"},
    {"alifus2.ani", 8, "CHUSMA"},
    {"alifus3.ani", 8, "CHUSMA"},
    {"alibazokero.ani", 8, "CHUSMA"},
    {"smith.ani", 9, "SMITH"},
    {"smithfus.ani", 9, "SMITH"},
    {"gurka.ani", 10, "GHURKA"},
    {"gurkabolsa.ani", 10, "GHURKA"},
    {"gurkagorro.ani", 10, "GHURKA"},
    {"gurkagorrobolsa.ani", 10, "GHURKA"},
    {"gurkaherido.ani", 10, "GHURKA"},
    {"gurkasinmangas.ani", 10, "GHURKA"},
    {"lama.ani", 11, "LAMA"},
    {"amsubcap.ani", 12, "CAPITAN_SUBMARINO"},
    {"presovelmors.ani", 13, "CORONEL_VELMORS"},
    {"raruvu.ani", 14, "NAUFRAGO"},
    {"pilotoali.ani", 15, "PILOTO_HIDROAVION"},
    {"amsub1.ani", 16, "TRIPULANTE_SUBMARINO"},
    {"amsub2.ani", 16, "TRIPULANTE_SUBMARINO"},
    {"amsub3.ani", 16, "TRIPULANTE_SUBMARINO"},
    {"amsubofi.ani", 16, "TRIPULANTE_SUBMARINO"},
};

namespace {

constexpr int32_t kNumRepresentaciones = int32_t(std::size(TablaRepresentacionesComando));
// Adding or removing a row stops the build until this number changes too; the header's comments
// also name 32.
static_assert(kNumRepresentaciones == 32, "32 representations");

// The types do not follow the index order (index 3 gives 4, index 6 gives 2), hence explicit
// pairs.
const struct {
    int32_t indiceAliado, tipo;
} kTiposAliado[] = {{1, 0}, {2, 1}, {6, 2}, {4, 3}, {3, 4}, {5, 5}, {7, 6}, {8, 7}, {10, 14}};

} // namespace

int32_t GetNumAliados() { return kNumRepresentaciones; }

// A null name matches no row and ends in -1.
int32_t FindRepresentacionComando(const char* fichero) {
    for (const RepresentacionComando& r : TablaRepresentacionesComando)
        if (fichero && IgualTextoSinCaso(r.fichero, fichero)) return r.tipo;
    return -1;
}

int32_t GetTipoComandoDeIndice(int32_t indiceAliado) {
    int32_t tipo = -1;
    // The scan does not stop at a match, so a repeated index would take its last pair.
    for (const auto& f : kTiposAliado)
        if (f.indiceAliado == indiceAliado) tipo = f.tipo;
    return tipo;
}

const char* GetNombreTipoComando(int32_t fila) {
    return fila >= 0 && fila < kNumRepresentaciones ? TablaRepresentacionesComando[fila].nombreTipo : nullptr;
}

int32_t GetTipoRepresentacion(int32_t fila) {
    return fila >= 0 && fila < kNumRepresentaciones ? TablaRepresentacionesComando[fila].tipo : -1;
}
