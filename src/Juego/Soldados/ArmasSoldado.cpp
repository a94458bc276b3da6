// The weapon item table, the help-code table, and the creation of weapon and uniform items.
#include "Juego/Soldados/ArmasSoldado.h"

#include "Juego/Animacion/TablaUniformes.h"
#include "Juego/Armas/DatosArma.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TextoSinCaso.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// Returned in place of an item name when no row fits. It holds a blank, so NombreSeguro refuses it
// as a macro name.
constexpr const char* kSinFila = "ERROR ARMAINVENTARIO";

struct FilaItemArma {
    uint32_t clave;
    int32_t tipoItem;
    int32_t arma;
    const char* item;
};

// One item type: the cells of the keys 5, 9, 17, 6, 10, 18, then the shared cell of 38, 42, 50.
struct TipoItemArma {
    int32_t tipoItem;
    struct Celda {
        int32_t arma;
        const char* item;
    } celdas[7];
};

// The column stands for the key and the entry for the item type: in the first entry the third cell
// belongs to key 17, so weapon 2 gives PISTOLAJAPO there. Item names may repeat, but no key has
// the same weapon number under two types, so FindFila has at most one answer.
const TipoItemArma kTiposItem[] = {
    {TPB_PISTOLA,
     {{4, "PISTOLA"},
      {2, "PISTOLAALEMANA"},
      {2, "PISTOLAJAPO"},
      {6, "PISTOLA"},
      {6, "PISTOLAALEMANA"},
      {6, "PISTOLAJAPO"},
      {15, "PISTOLA"}}},
    {TPB_RIFLE,
     {{5, "RIFLE"},
      {7, "RIFLEALEMAN"},
      {7, "RIFLEJAPO"},
      {9, "RIFLE"},
      {7, "RIFLEALEMAN"},
      {7, "RIFLEJAPO"},
      {16, "RIFLE"}}},
    {TPB_METRALLETA,
     {{1, "METRALLETAALEMANA"},
      {1, "METRALLETAALEMANA"},
      {1, "METRALLETAALEMANA"},
      {1, "METRALLETAALEMANA"},
      {1, "METRALLETAALEMANA"},
      {1, "METRALLETAALEMANA"},
      {17, "METRALLETA"}}},
    {TPB_RIFLE_FRANCO,
     {{8, "RIFLEFRANCOAL"},
      {8, "RIFLEFRANCOAL"},
      {8, "RIFLEFRANCOJA"},
      {8, "RIFLEFRANCOAL"},
      {8, "RIFLEFRANCOAL"},
      {8, "RIFLEFRANCOJA"},
      {18, "RIFLEFRANCOAL"}}},
    {TPB_ARPON,
     {{12, "ARPON"},
      {11, "ARPONALEMAN"},
      {11, "ARPONALEMAN"},
      {12, "ARPON"},
      {11, "ARPONALEMAN"},
      {11, "ARPONALEMAN"},
      {19, "ARPON"}}},
    {TPB_BAZOOKA,
     {{10, "BAZOOKA"},
      {10, "BAZOOKA"},
      {10, "BAZOOKA"},
      {10, "BAZOOKA"},
      {10, "BAZOOKA"},
      {10, "BAZOOKA"},
      {20, "BAZOOKA"}}},
    {kTipoGranadaGranadero,
     {{14, "GRANADAGRANADERO"},
      {13, "GRANADAGRANADERO"},
      {13, "GRANADAGRANADERO"},
      {14, "GRANADAGRANADERO"},
      {13, "GRANADAGRANADERO"},
      {13, "GRANADAGRANADERO"},
      {21, "GRANADAGRANADERO"}}},
};

// The order has to match the first six cells of each type, because TablaItemsArma pairs them by
// index.
constexpr uint32_t kClavesPropias[6] = {5, 9, 17, 6, 10, 18};
// These are the TPB_CHUSMA keys 6, 10 and 18 with 32 added. The keys 5, 9 and 17 have no marked
// row, so with that mark a soldier of another type finds nothing.
constexpr uint32_t kClavesMarcadas[3] = {38, 42, 50};
constexpr size_t kNumTiposItemArma = sizeof(kTiposItem) / sizeof(kTiposItem[0]);
constexpr size_t kNumFilasItemArma = kNumTiposItemArma * 9;
static_assert(kNumFilasItemArma == 63);

// The rows in their search order: six keys per item type, then the marked keys of every type.
struct TablaItemsArma {
    FilaItemArma filas[kNumFilasItemArma] = {};
    // Writes 7 x 6 = 42 rows and then 7 x 3 = 21, which fill the 63 places exactly. A further key
    // would also need the 9 in kNumFilasItemArma raised, or n would run past the end.
    TablaItemsArma() {
        size_t n = 0;
        for (const TipoItemArma& t : kTiposItem)
            for (size_t k = 0; k < 6; k++)
                filas[n++] = {kClavesPropias[k], t.tipoItem, t.celdas[k].arma, t.celdas[k].item};
        for (const TipoItemArma& t : kTiposItem)
            for (uint32_t clave : kClavesMarcadas) filas[n++] = {clave, t.tipoItem, t.celdas[6].arma, t.celdas[6].item};
    }
};

const TablaItemsArma& Tabla() {
    // Built at the first call and kept until the program ends, so pointers to its rows stay good.
    static const TablaItemsArma tabla;
    return tabla;
}

const FilaItemArma* FindFila(uint32_t clave, int32_t arma) {
    for (const FilaItemArma& f : Tabla().filas)
        if (f.clave == clave && f.arma == arma) return &f;
    return nullptr;
}

struct FilaAyuda {
    const char* nombre;
    const char* codigo;
};

const FilaAyuda kAyudas[] = {
    {"alecabo.ani", "RCAB"},
    {"AleCaboNoche.ani", "RCAB"},
    {"AleIceP.ani", "RCAB"},
    {"aleofi.ani", "ROFI"},
    {"OfiJapo.ani", "ROFI"},
    {"AleAlmirante.ani", "ROFI"},
    {"JapoAlmirante.ani", "ROFI"},
    {"OficialSS.ani", "ROFI"},
    {"ofihielo.ani", "ROFI"},
    {"CoronelCachas.ani", "ROFI"},
    {"Coronel.ani", "ROFI"},
    {"CoronelDelgado.ani", "ROFI"},
    {"JapoGranadero.ani", "RGRA"},
    {"MandatarioJapo.ani", "MATI"},
    {"JapoTorturador.ani", "JATO"},
    {"Gurka.ani", "GRKA"},
    {"Lama.ani", "LAMA"},
    {"ali3.ani", "CCHU"},
    {"ali1.ani", "CCHU"},
    {"ali2.ani", "CCHU"},
    {"MecanicoAzul.ani", "CCHU"},
    {"Smith.ani", "SMTH"},
    {"Sacerdote.ani", "MISI"},
    {"LamaDelgado.ani", "CIVI"},
    {"AlePistDelgado.ani", "RSOL"},
    {"AlePistGordo2.ani", "RSOL"},
    {"AlePistGordo3.ani", "RSOL"},
    {"AlePistGordo1.ani", "RSOL"},
    {"AleFus.ani", "RSOL"},
    {"japomoch.ani", "RSOL"},
    {"japo.ani", "RSOL"},
    {"Misionero.ani", "RSOL"},
    {"Torturador.ani", "RSOL"},
    {"AleMecanico.ani", "RSOL"},
    {"AleJaimito.ani", "RSOL"},
    {"AleMarinero.ani", "RSOL"},
    {"JapoPiloto.ani", "RSOL"},
    {"JapoMarinero.ani", "RSOL"},
    {"JapoInfMar.ani", "RSOL"},
    {"MecanicoJapo.ani", "RSOL"},
    {"AlePistLinternero.ani", "RSOL"},
    {"AlePistFranco.ani", "RSOL"},
    {"AleMetSanitario.ani", "RSOL"},
    {"AlePisSanitario.ani", "RSOL"},
    {"AleFusSanitario.ani", "RSOL"},
    {"PatrulleroSS.ani", "RSOL"},
    {"CurritoJapo.ani", "RSOL"},
};
static_assert(sizeof(kAyudas) / sizeof(kAyudas[0]) == 47);

// Packs four characters with the first in the highest byte: RCAB becomes 0x52434142. The text must
// have at least four.
uint32_t Codigo4(const char* t) {
    uint32_t c = 0;
    for (int i = 0; i < 4; i++) c = (c << 8) | uint8_t(t[i]);
    return c;
}

// A name a macro text can carry: no brackets, parentheses or blanks.
bool NombreSeguro(const char* s) {
    if (!s || !s[0]) return false;
    for (; *s; s++)
        if (std::strchr("[]() \t\r\n\"", *s)) return false;
    return true;
}

// A float as the macro reader takes it, whatever the locale.
std::string Numero(float v) {
    // A float has at most 39 digits before the point, so with sign, point and six decimals it
    // needs 47 characters and fits.
    char b[64];
    auto r = std::to_chars(b, b + sizeof(b), double(v), std::chars_format::fixed, 6);
    return r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0");
}

} // namespace

// Builds the key from the side, 5, 9 or 17, plus 1 for TPB_CHUSMA, then sets the marca bits: a
// BANDO_ALEMAN soldier of that type with japones and mark 32 gives 17 + 1 = 18, then 50. japones
// counts only for BANDO_ALEMAN. A null soldier or another side gets high bits that no table key
// has, so such lookups find no row.
uint32_t GetClaveArmaBando(const Bicho* b, bool japones, uint32_t marca) {
    if (!b) return 0x30000000u | marca;
    const uint32_t chusma = b->tipo == TPB_CHUSMA ? 1 : 0;
    uint32_t clave;
    if (b->bando == BANDO_ALEMAN)
        clave = (japones ? 17 : 9) + chusma;
    else if (b->bando == BANDO_ALIADO)
        clave = 5 + chusma;
    else
        clave = (1 + chusma) | 0x20000000u;
    return clave | marca;
}

const char* GetNombreItemArmaBando(const Bicho* b, int32_t arma, bool japones, uint32_t marca) {
    const FilaItemArma* f = FindFila(GetClaveArmaBando(b, japones, marca), arma);
    return f ? f->item : kSinFila;
}

int32_t GetTipoItemArmaBando(const Bicho* b, int32_t arma, bool japones, uint32_t marca) {
    const FilaItemArma* f = FindFila(GetClaveArmaBando(b, japones, marca), arma);
    return f ? f->tipoItem : 0;
}

// The reverse lookup, from item type to weapon: key 9 with TPB_RIFLE gives 7. 0 means no row, as
// no row carries weapon 0.
int32_t GetCodigoArmaBando(const Bicho* b, int32_t tipoItem, bool japones, uint32_t marca) {
    const uint32_t clave = GetClaveArmaBando(b, japones, marca);
    for (const FilaItemArma& f : Tabla().filas)
        if (f.clave == clave && f.tipoItem == tipoItem) return f.arma;
    return 0;
}

// Gives an item type, not a text. It looks up without japones or mark, so a BANDO_ALEMAN soldier
// uses key 9 or 10 whatever the model.
int32_t GetNombreArmaBando(const Bicho* b, const char* nombreModelo) {
    DatosArma d;
    if (!b || !DatosArma::FindPorNombre(d, nombreModelo)) return 0;
    return GetTipoItemArmaBando(b, d.arma, false, 0);
}

// On failure a usable buffer is left as an empty string. A name longer than the buffer is cut to
// fit and still counts as success.
bool GetNombreUniformeArma(char* buffer, size_t longitud, const char* nombreModelo) {
    if (buffer && longitud) buffer[0] = 0;
    DatosArma d;
    if (!buffer || !longitud || !DatosArma::FindPorNombre(d, nombreModelo)) return false;
    if (d.uniforme < 0 || d.uniforme == 34 || d.uniforme >= 37) return false;
    const char* nombre = GetNombreUniforme(d.uniforme);
    if (!nombre) return false;
    std::snprintf(buffer, longitud, "%s", nombre);
    return true;
}

uint32_t GetIndiceArma(const char* nombreModelo) {
    if (!nombreModelo || !nombreModelo[0]) return 0;
    // The help table comes first, so a model listed there gets that code whatever the weapon data
    // hold.
    for (const FilaAyuda& f : kAyudas)
        if (IgualTextoSinCaso(f.nombre, nombreModelo)) return Codigo4(f.codigo);
    DatosArma d;
    return DatosArma::FindPorNombre(d, nombreModelo) ? d.codigoTexto : 0;
}

int32_t GetTipoArmaPorNombre(const char* nombreModelo) {
    DatosArma d;
    return DatosArma::FindPorNombre(d, nombreModelo) ? d.arma : 0;
}

// Makes an item at the owner's position by writing a macro call as text, parsing it and loading a
// Bicho from it, then adds it to the world, its lists and the owner's contents. Null means that
// nothing was registered.
Bicho* CreaItemPortado(Bicho* dueno, const char* macro, const char* prefijo, uint32_t mascara) {
    if (!dueno || !g_ParserMsb || !g_Mundo) return nullptr;
    const char* token = dueno->GetNombreToken();
    // An owner outside every scenario stands outdoors, as other made items do.
    const char* escenario = g_Mundo->GetNombreEscenario(dueno->escenario);
    if (!escenario) escenario = "EXTERIOR";
    // The names go bare into text where blanks and brackets separate the parts, so one holding
    // such a character would break the macro call.
    if (!NombreSeguro(macro) || !NombreSeguro(token) || !NombreSeguro(escenario)) {
        std::fprintf(stderr, "kstv2: %s: item \"%s\" not made: a name holds a bracket, parenthesis or blank\n",
                     token ? token : "?", macro ? macro : "");
        return nullptr;
    }
    const std::string texto = std::string(" MACRO ") + macro + "  Token " + prefijo + token + "  PosMundo [ .XYZ ( " +
                              Numero(dueno->pos[0]) + " " + Numero(dueno->pos[1]) + " " + Numero(dueno->pos[2]) +
                              " ) .ESC " + escenario + " ]  ENDMACRO ";
    TablaMacros* macros = g_Mundo->mision ? g_Mundo->mision->macros : nullptr;
    DocumentoMsb* doc = g_ParserMsb->ParseTexto(texto.c_str(), macros);
    if (!doc || !doc->GetRaiz()) {
        if (doc) g_ParserMsb->FreeDocumento(doc);
        return nullptr;
    }
    auto* item = new (std::nothrow) Bicho;
    // Load returns true on failure. delete accepts the null left by a failed new, so both cases
    // share this exit.
    if (!item || item->Load(doc->GetRaiz())) {
        delete item;
        g_ParserMsb->FreeDocumento(doc);
        return nullptr;
    }
    g_ParserMsb->FreeDocumento(doc);
    item->Activa();
    g_Mundo->AddBicho(item);
    g_Mundo->AddBichoAListas(item, mascara, 1);
    dueno->AddContenido(item);
    return item;
}

// True means failure: no soldier, no row for key and weapon, or the item not made. salida is set
// to null first and filled only on success. An owner with token X1 gets an item with token A_X1.
bool DaArmaInventario(Bicho* b, int32_t arma, bool japones, Bicho** salida, uint32_t marca) {
    if (salida) *salida = nullptr;
    const FilaItemArma* f = b ? FindFila(GetClaveArmaBando(b, japones, marca), arma) : nullptr;
    if (!f) return true;
    Bicho* item = CreaItemPortado(b, f->item, "A_", 69);
    if (!item) return true;
    if (salida) *salida = item;
    return false;
}

bool DaArmaABicho(Bicho* b, const char* nombreModelo, bool* tieneArma) {
    if (tieneArma) *tieneArma = false;
    DatosArma d;
    if (!DatosArma::FindPorNombre(d, nombreModelo)) return true;
    // Set before the item is made, so it can be true even when the result is failure. Weapon 0 has
    // no row, so such a model returns true with tieneArma false.
    if (tieneArma) *tieneArma = d.arma != 0;
    return DaArmaInventario(b, d.arma, d.japones != 0, nullptr, 0);
}
