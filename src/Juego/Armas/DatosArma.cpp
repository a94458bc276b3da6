// The model tables, their lookups and the weapon item table.
#include "Juego/Armas/DatosArma.h"

#include "Juego/Animacion/TablaUniformes.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"
#include "utils/ClaveCuatro.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The parameter is a reference to an array of five, so only a literal of exactly four characters
// plus its terminator compiles; a code of three or five letters is rejected at build time.
constexpr uint32_t C4(const char (&t)[5]) { return uint32_t(ClaveCuatro(t)); }

// The values go as they are to GetNombreUniforme, so they must keep that table's numbering. The
// sequence has gaps: 5 to 7 and 34 have no name here, and adding an entry without an explicit
// value would take the number after its neighbour.
enum Uniforme : int32_t {
    METRALLERO = 0,
    FUSILERO = 1,
    FRANCOTIRADOR = 2,
    CABO = 3,
    OFICIAL = 4,
    OFICIAL_JAPO = 8,
    JAPO_RASO = 9,
    JAPO_INFANTE = 10,
    JAPO_MARINERO = 11,
    JAPO_MECANICO = 12,
    PILOTO_JAPO = 13,
    VIGIA_JAPO = 14,
    CANIONERO_JAPO = 15,
    CARCELERO_JAPO = 16,
    JAPO_IGNIFUGO = 17,
    JAPO_CURRITO = 18,
    JAPO_ALMIRANTE = 19,
    JAPO_CASCO = 20,
    JAPO_FRANCO = 21,
    SOLDADO_SS = 22,
    OFICIAL_SS = 23,
    GRANADERO = 24,
    METRALLERO_NIEVE = 25,
    FUSILERO_NIEVE = 26,
    FRANCOTIRADOR_NIEVE = 27,
    CABO_NIEVE = 28,
    OFICIAL_NIEVE = 29,
    MECANICO = 30,
    CORONEL = 31,
    SANITARIO = 32,
    MARINERO = 33,
    ALMIRANTE = 35,
    OFICINISTA = 36,
    // Rows without a uniform hold the shared limit value; GetNombreUniformeArma refuses everything
    // from it upwards, so such a row never reaches the name lookup.
    NINGUNO = kSinUniforme,
};

// Flag bits of a row.
enum : uint8_t { HIELO = 1, JAPO = 2, SS = 4, SIN_VOZ = 8 };

// One model. The tables fill it by position, so a new field or a changed order has to be carried
// through every row.
struct Fila {
    const char* nombre;
    // Numbered as the arma column of kItems, not as ArmaEnMano::Tipo: 2 is a pistol here but
    // FRANCOTIRADOR there. 0 means the model carries nothing, which DaArmaABicho reports through
    // tieneArma.
    int32_t arma;
    int32_t uniforme;
    // An OR of the bits above; FindPorNombre splits it into separate 0 or 1 fields.
    uint8_t flags;
    // From 0 to 3 in these tables: rows with a CABO uniform hold 2 and those with an officer's
    // uniform hold 3.
    int32_t rango;
    // Handed out as codigoTexto by FindPorNombre; GetIndiceArma uses it only when kAyuda has no
    // row for the name.
    uint32_t codigo;
};

// Named once so that the three tables share the same values; they must stay above the tables,
// which copy them.
const uint32_t RSOL = C4("RSOL"), RCAB = C4("RCAB"), RFRA = C4("RFRA"), ROFI = C4("ROFI"), RGRA = C4("RGRA"),
               JATO = C4("JATO"), MATI = C4("MATI"), CCHU = C4("CCHU"), CCHB = C4("CCHB"), SMTH = C4("SMTH"),
               CMAR = C4("CMAR"), CMAO = C4("CMAO"), CMAC = C4("CMAC"), TRRW = C4("TRRW"), PDIS = C4("PDIS"),
               CPIL = C4("CPIL"), GRKA = C4("GRKA"), LAMA = C4("LAMA"), COAL = C4("COAL"), PRAL = C4("PRAL"),
               MISI = C4("MISI"), CIVI = C4("CIVI");

// Side 1 throughout. A name may stand twice: the first row wins.
const Fila kEnemigos[] = {
    {"alecabo.ani", 2, CABO, 0, 2, RCAB},
    {"torturador.ani", 2, CABO, 0, 2, RCAB},
    {"AleCaboNoche.ani", 2, CABO, 0, 2, RCAB},
    {"AleFusDelgado.ani", 7, METRALLERO, 0, 1, RSOL},
    {"AleFusGordo3.ani", 7, METRALLERO, 0, 1, RSOL},
    {"AlePistDelgado.ani", 2, METRALLERO, 0, 1, RSOL},
    {"AlePistGordo3.ani", 2, METRALLERO, 0, 1, RSOL},
    {"AlePistLinternero.ani", 2, METRALLERO, 0, 1, RSOL},
    {"alemet.ani", 1, METRALLERO, 0, 1, RSOL},
    {"AleFusGordo2.ani", 7, FUSILERO, 0, 1, RSOL},
    {"AleFusGordo1.ani", 7, FUSILERO, 0, 1, RSOL},
    {"AleFus.ani", 7, FUSILERO, 0, 1, RSOL},
    {"AlePistDelgado.ani", 7, FUSILERO, 0, 1, RSOL},
    {"AlePistGordo2.ani", 2, FUSILERO, 0, 1, RSOL},
    {"AlePistGordo1.ani", 2, FUSILERO, 0, 1, RSOL},
    {"CarceleroAle.ani", 2, FUSILERO, 0, 1, RSOL},
    {"AleFrancot.ani", 8, FRANCOTIRADOR, 0, 1, RFRA},
    {"FrancotHielo.ani", 8, FRANCOTIRADOR_NIEVE, HIELO, 1, RFRA},
    {"AlePistFranco.ani", 2, FRANCOTIRADOR, 0, 1, RSOL},
    {"AleIceF.ani", 7, FUSILERO_NIEVE, HIELO, 1, RSOL},
    {"AleIceP.ani", 2, CABO_NIEVE, HIELO, 2, RCAB},
    {"AleIceZ.ani", 1, METRALLERO_NIEVE, HIELO, 1, RSOL},
    {"ofihielo.ani", 2, OFICIAL_NIEVE, HIELO, 3, ROFI},
    {"aleofi.ani", 2, OFICIAL, 0, 3, ROFI},
    {"AleAlmirante.ani", 2, ALMIRANTE, 0, 3, ROFI},
    {"CoronelCachas.ani", 2, CORONEL, 0, 3, ROFI},
    {"Coronel.ani", 2, CORONEL, 0, 3, ROFI},
    {"CoronelDelgado.ani", 2, CORONEL, 0, 3, ROFI},
    {"OficialSS.ani", 2, OFICIAL_SS, SS, 3, ROFI},
    {"PatrulleroSS.ani", 1, SOLDADO_SS, SS, 1, RSOL},
    {"JapoMochfus.ani", 7, JAPO_RASO, JAPO, 1, RSOL},
    {"japofus.ani", 7, JAPO_RASO, JAPO, 1, RSOL},
    {"japomoch.ani", 2, JAPO_RASO, JAPO, 1, RSOL},
    {"japo.ani", 2, JAPO_RASO, JAPO, 1, RSOL},
    {"OfiJapo.ani", 2, OFICIAL_JAPO, JAPO, 3, ROFI},
    {"JapoPiloto.ani", 2, PILOTO_JAPO, JAPO, 1, RSOL},
    {"JapoMarinero.ani", 2, JAPO_MARINERO, JAPO, 1, RSOL},
    {"JapoInfMar.ani", 2, JAPO_INFANTE, JAPO, 1, RSOL},
    {"JapoAlmirante.ani", 2, JAPO_ALMIRANTE, JAPO, 3, ROFI},
    {"JapoBuzo.ani", 11, NINGUNO, JAPO, 0, RSOL},
    {"JapoCanionero.ani", 2, CANIONERO_JAPO, JAPO, 1, RSOL},
    {"JapoVigia.ani", 2, VIGIA_JAPO, JAPO, 1, RSOL},
    {"CarceleroVelmors.ani", 2, CARCELERO_JAPO, JAPO, 1, RSOL},
    {"JapoIgnifugo.ani", 0, JAPO_IGNIFUGO, JAPO | SIN_VOZ, 1, RSOL},
    {"JapoCasco.ani", 2, JAPO_CASCO, JAPO, 1, RSOL},
    {"CarceleroJapo.ani", 0, CANIONERO_JAPO, JAPO, 1, RSOL},
    {"MecanicoJapo.ani", 0, JAPO_MECANICO, JAPO, 1, RSOL},
    {"JapoFranco.ani", 8, JAPO_FRANCO, JAPO, 1, RSOL},
    {"JapoTorturador.ani", 2, NINGUNO, JAPO, 0, JATO},
    {"JapoGranadero.ani", 2, JAPO_RASO, JAPO, 1, RGRA},
    {"MandatarioJapo.ani", 2, NINGUNO, JAPO, 3, MATI},
    {"CurritoJapo.ani", 0, JAPO_CURRITO, JAPO, 1, RSOL},
    {"DesnudoJapo.ani", 0, NINGUNO, JAPO, 0, RSOL},
    {"EnBolasJapo.ani", 0, NINGUNO, JAPO, 0, RSOL},
    {"Torturador.ani", 2, NINGUNO, 0, 1, RSOL},
    {"AleMecanico.ani", 0, MECANICO, 0, 1, RSOL},
    {"AleJaimito.ani", 0, MECANICO, 0, 1, RSOL},
    {"AleMarinero.ani", 0, MARINERO, 0, 1, RSOL},
    {"AleGra.ani", 2, GRANADERO, 0, 1, RSOL},
    {"AliAleGra.ani", 2, METRALLERO, 0, 1, RGRA},
    {"AleMetSanitario.ani", 1, SANITARIO, 0, 1, RSOL},
    {"AlePisSanitario.ani", 2, SANITARIO, 0, 1, RSOL},
    {"AleFusSanitario.ani", 7, SANITARIO, 0, 1, RSOL},
    {"Desnudo.ani", 0, NINGUNO, 0, 0, RSOL},
    {"EnBolas.ani", 0, NINGUNO, 0, 0, RSOL},
    {"Oficinista.ani", 0, OFICINISTA, 0, 1, RSOL},
};
// Pins the row count so that a row lost or added by accident stops the build. Row order matters as
// well: AlePistDelgado.ani stands twice, and a lookup gives weapon 2 from the first row, not 7
// from the second.
static_assert(std::size(kEnemigos) == 66);

// Side 0 throughout.
const Fila kAliados[] = {
    {"AliFus3.ani", 9, FUSILERO, 0, 1, CCHU},
    {"AliFus1.ani", 9, FUSILERO, 0, 1, CCHU},
    {"AliFus2.ani", 9, FUSILERO, 0, 1, CCHU},
    {"ali3.ani", 6, METRALLERO, 0, 1, CCHU},
    {"ali1.ani", 6, METRALLERO, 0, 1, CCHU},
    {"ali2.ani", 6, METRALLERO, 0, 1, CCHU},
    {"AliBazokero.ani", 10, METRALLERO, 0, 1, CCHB},
    {"AliGra.ani", 14, METRALLERO, 0, 1, CCHU},
    {"Smith.ani", 6, NINGUNO, 0, 0, SMTH},
    {"Ravevur_Chungo.ani", 8, NINGUNO, 0, 0, CCHU},
    {"Misionero.ani", 6, NINGUNO, 0, 0, CCHU},
    {"PilotoAli.ani", 6, NINGUNO, 0, 0, CPIL},
    {"AmSub1.ani", 0, NINGUNO, 0, 0, CMAR},
    {"AmSub2.ani", 0, NINGUNO, 0, 0, CMAR},
    {"AmSub3.ani", 0, NINGUNO, 0, 0, CMAR},
    {"AmSubOfi.ani", 0, NINGUNO, 0, 0, CMAO},
    {"AmSubCap.ani", 0, NINGUNO, 0, 0, CMAC},
    {"PresoTarrow.ani", 0, NINGUNO, 0, 0, TRRW},
    {"PresoRaso.ani", 0, NINGUNO, 0, 0, PDIS},
    {"PresoHerido1.ani", 0, NINGUNO, 0, 0, PDIS},
    {"PresoHerido2.ani", 0, NINGUNO, 0, 0, PDIS},
    {"PresoDescamisado.ani", 0, NINGUNO, 0, 0, PDIS},
    {"Gurka.ani", 6, NINGUNO, JAPO, 0, GRKA},
    {"GurkaBolsa.ani", 6, NINGUNO, JAPO, 0, GRKA},
    {"GurkaGorro.ani", 6, NINGUNO, JAPO, 0, GRKA},
    {"GurkaGorroBolsa.ani", 6, NINGUNO, JAPO, 0, GRKA},
    {"GurkaHerido.ani", 6, NINGUNO, JAPO, 0, GRKA},
    {"GurkaF.ani", 9, NINGUNO, JAPO, 0, GRKA},
    {"GurkaBolsaF.ani", 9, NINGUNO, JAPO, 0, GRKA},
    {"GurkaGorroF.ani", 9, NINGUNO, JAPO, 0, GRKA},
    {"GurkaGorroBolsaF.ani", 9, NINGUNO, JAPO, 0, GRKA},
    {"GurkaHeridoF.ani", 9, NINGUNO, JAPO, 0, GRKA},
    {"GurkaSinMangasF.ani", 9, NINGUNO, JAPO, 0, GRKA},
    {"Lama.ani", 0, NINGUNO, JAPO, 0, LAMA},
    {"JapoDelantal.ani", 0, NINGUNO, JAPO, 0, COAL},
    {"PresoAme.ani", 0, NINGUNO, 0, 0, PRAL},
    {"PresoIngles.ani", 0, NINGUNO, 0, 0, PRAL},
    {"PresoFrances.ani", 0, NINGUNO, 0, 0, PRAL},
    {"PresoHolandes.ani", 0, NINGUNO, 0, 0, PRAL},
    {"MecanicoAzul.ani", 0, NINGUNO, 0, 0, CCHU},
};
static_assert(std::size(kAliados) == 40);

// A separate table because its codes may differ from those of the model rows: Misionero.ani is
// RSOL here but CCHU in kAliados.
struct FilaAyuda {
    const char* nombre;
    uint32_t codigo;
};

// Only names and help codes; no weapon codes.
const FilaAyuda kAyuda[] = {
    {"alecabo.ani", RCAB},
    {"AleCaboNoche.ani", RCAB},
    {"AleIceP.ani", RCAB},
    {"aleofi.ani", ROFI},
    {"OfiJapo.ani", ROFI},
    {"AleAlmirante.ani", ROFI},
    {"JapoAlmirante.ani", ROFI},
    {"OficialSS.ani", ROFI},
    {"ofihielo.ani", ROFI},
    {"CoronelCachas.ani", ROFI},
    {"Coronel.ani", ROFI},
    {"CoronelDelgado.ani", ROFI},
    {"JapoGranadero.ani", RGRA},
    {"MandatarioJapo.ani", MATI},
    {"JapoTorturador.ani", JATO},
    {"Gurka.ani", GRKA},
    {"Lama.ani", LAMA},
    {"ali3.ani", CCHU},
    {"ali1.ani", CCHU},
    {"ali2.ani", CCHU},
    {"MecanicoAzul.ani", CCHU},
    {"Smith.ani", SMTH},
    {"Sacerdote.ani", MISI},
    {"LamaDelgado.ani", CIVI},
    {"AlePistDelgado.ani", RSOL},
    {"AlePistGordo2.ani", RSOL},
    {"AlePistGordo3.ani", RSOL},
    {"AlePistGordo1.ani", RSOL},
    {"AleFus.ani", RSOL},
    {"japomoch.ani", RSOL},
    {"japo.ani", RSOL},
    {"Misionero.ani", RSOL},
    {"Torturador.ani", RSOL},
    {"AleMecanico.ani", RSOL},
    {"AleJaimito.ani", RSOL},
    {"AleMarinero.ani", RSOL},
    {"JapoPiloto.ani", RSOL},
    {"JapoMarinero.ani", RSOL},
    {"JapoInfMar.ani", RSOL},
    {"MecanicoJapo.ani", RSOL},
    {"AlePistLinternero.ani", RSOL},
    {"AlePistFranco.ani", RSOL},
    {"AleMetSanitario.ani", RSOL},
    {"AlePisSanitario.ani", RSOL},
    {"AleFusSanitario.ani", RSOL},
    {"PatrulleroSS.ani", RSOL},
    {"CurritoJapo.ani", RSOL},
};
// The list is not a subset of the model tables: Sacerdote.ani and LamaDelgado.ani stand only here,
// so they have a help code although FindPorNombre fails for them.
static_assert(std::size(kAyuda) == 47);

// Scans from the top and stops at the first match, which is what gives the earlier of two equal
// names priority. N is deduced, so one body serves both model tables. The pointer refers to static
// data and never needs freeing.
template <size_t N> const Fila* Busca(const Fila (&tabla)[N], const char* nombre) {
    for (const Fila& f : tabla)
        if (IgualTextoSinCaso(f.nombre, nombre)) return &f;
    return nullptr;
}

// The enemy table, then the allied one; the side comes with the row.
const Fila* BuscaModelo(const char* nombre, int32_t& bando) {
    // Stops a null name before it reaches the text comparison; bando keeps the caller's value in
    // this case.
    if (!nombre) return nullptr;
    // Enemies are searched first, so a name present in both tables would resolve to side 1.
    if (const Fila* f = Busca(kEnemigos, nombre)) {
        bando = 1;
        return f;
    }
    // Written before the search, so bando is 0 even when no allied row matches. Callers must test
    // the returned pointer before using the side.
    bando = 0;
    return Busca(kAliados, nombre);
}

// One row of the weapon item table.
struct FilaItem {
    // Compared whole with the result of GetClaveArmaBando. The bits 4, 8 and 16 tell allied,
    // German and Japanese; adding 1 gives the ordinary key and adding 2 the crowd key, so 9 is 8 +
    // 1 and 10 is 8 + 2. The marked keys are the crowd keys plus 32: 38, 42 and 50.
    uint32_t clave;
    // No row may use type 0, because the lookups return 0 to say that nothing was found.
    uint32_t tipoItem;
    // The same numbering as Fila::arma. Within one key each weapon and each item type stands once,
    // so lookups work in both directions and do not depend on row order.
    int32_t arma;
    // The macro name that DaArmaInventario passes to CreaItemPortado, so it must contain no
    // blanks, brackets or parentheses.
    const char* item;
};

// ArmaInventario.h holds the same 92 as a signed constant; the two must change together.
constexpr uint32_t kTipoGranadaGranadero = 92;

// By item type: keys 5, 9, 17, 6, 10, 18; then the crowd-marked keys 38, 42, 50 of every type.
const FilaItem kItems[] = {
    {5, TPB_PISTOLA, 4, "PISTOLA"},
    {9, TPB_PISTOLA, 2, "PISTOLAALEMANA"},
    {17, TPB_PISTOLA, 2, "PISTOLAJAPO"},
    {6, TPB_PISTOLA, 6, "PISTOLA"},
    {10, TPB_PISTOLA, 6, "PISTOLAALEMANA"},
    {18, TPB_PISTOLA, 6, "PISTOLAJAPO"},
    {5, TPB_RIFLE, 5, "RIFLE"},
    {9, TPB_RIFLE, 7, "RIFLEALEMAN"},
    {17, TPB_RIFLE, 7, "RIFLEJAPO"},
    {6, TPB_RIFLE, 9, "RIFLE"},
    {10, TPB_RIFLE, 7, "RIFLEALEMAN"},
    {18, TPB_RIFLE, 7, "RIFLEJAPO"},
    {5, TPB_METRALLETA, 1, "METRALLETAALEMANA"},
    {9, TPB_METRALLETA, 1, "METRALLETAALEMANA"},
    {17, TPB_METRALLETA, 1, "METRALLETAALEMANA"},
    {6, TPB_METRALLETA, 1, "METRALLETAALEMANA"},
    {10, TPB_METRALLETA, 1, "METRALLETAALEMANA"},
    {18, TPB_METRALLETA, 1, "METRALLETAALEMANA"},
    {5, TPB_RIFLE_FRANCO, 8, "RIFLEFRANCOAL"},
    {9, TPB_RIFLE_FRANCO, 8, "RIFLEFRANCOAL"},
    {17, TPB_RIFLE_FRANCO, 8, "RIFLEFRANCOJA"},
    {6, TPB_RIFLE_FRANCO, 8, "RIFLEFRANCOAL"},
    {10, TPB_RIFLE_FRANCO, 8, "RIFLEFRANCOAL"},
    {18, TPB_RIFLE_FRANCO, 8, "RIFLEFRANCOJA"},
    {5, TPB_ARPON, 12, "ARPON"},
    {9, TPB_ARPON, 11, "ARPONALEMAN"},
    {17, TPB_ARPON, 11, "ARPONALEMAN"},
    {6, TPB_ARPON, 12, "ARPON"},
    {10, TPB_ARPON, 11, "ARPONALEMAN"},
    {18, TPB_ARPON, 11, "ARPONALEMAN"},
    {5, TPB_BAZOOKA, 10, "BAZOOKA"},
    {9, TPB_BAZOOKA, 10, "BAZOOKA"},
    {17, TPB_BAZOOKA, 10, "BAZOOKA"},
    {6, TPB_BAZOOKA, 10, "BAZOOKA"},
    {10, TPB_BAZOOKA, 10, "BAZOOKA"},
    {18, TPB_BAZOOKA, 10, "BAZOOKA"},
    {5, kTipoGranadaGranadero, 14, "GRANADAGRANADERO"},
    {9, kTipoGranadaGranadero, 13, "GRANADAGRANADERO"},
    {17, kTipoGranadaGranadero, 13, "GRANADAGRANADERO"},
    {6, kTipoGranadaGranadero, 14, "GRANADAGRANADERO"},
    {10, kTipoGranadaGranadero, 13, "GRANADAGRANADERO"},
    {18, kTipoGranadaGranadero, 13, "GRANADAGRANADERO"},
#define KSTV_MARCADAS(tipo, arma, item)                                                                                \
    {38, tipo, arma, item}, {42, tipo, arma, item}, { 50, tipo, arma, item }
    KSTV_MARCADAS(TPB_PISTOLA, 15, "PISTOLA"),
    KSTV_MARCADAS(TPB_RIFLE, 16, "RIFLE"),
    KSTV_MARCADAS(TPB_METRALLETA, 17, "METRALLETA"),
    KSTV_MARCADAS(TPB_RIFLE_FRANCO, 18, "RIFLEFRANCOAL"),
    KSTV_MARCADAS(TPB_ARPON, 19, "ARPON"),
    KSTV_MARCADAS(TPB_BAZOOKA, 20, "BAZOOKA"),
    KSTV_MARCADAS(kTipoGranadaGranadero, 21, "GRANADAGRANADERO"),
#undef KSTV_MARCADAS
};
// Seven item types times nine keys, six plain and three marked, make 63. A new item type needs a
// row for each key, or some owners will find no item for it.
static_assert(std::size(kItems) == 63);

// Both values must match, since a weapon number alone is ambiguous: 7 is RIFLEALEMAN under key 9
// and RIFLEJAPO under key 17. Some numbers exist for one kind of owner only: 9 is found under key
// 6, while the ordinary allied key 5 has its rifle as 5. Weapon 0 has no row, so an unarmed model
// ends in null.
const FilaItem* BuscaItemPorArma(uint32_t clave, int32_t arma) {
    for (const FilaItem& f : kItems)
        if (f.clave == clave && f.arma == arma) return &f;
    return nullptr;
}

} // namespace

// Copies the matching row into salida and adds the side, which is not stored in the row but
// follows from the table it was found in. For JapoIgnifugo.ani the flags are 2 + 8, giving bando
// 1, japones 1, sinVozDeImpacto 1, and hielo and ss 0.
bool DatosArma::FindPorNombre(DatosArma& salida, const char* nombre) {
    // Done before the search so that a failed lookup leaves no data from an earlier model;
    // GetTipoArmaPorNombre reads the result without checking for success.
    salida.Clear();
    int32_t bando = 2;
    const Fila* f = BuscaModelo(nombre, bando);
    if (!f) return false;
    salida.arma = f->arma;
    salida.bando = bando;
    salida.uniforme = f->uniforme;
    // The masks yield 1, 2, 4 or 8, so each is reduced to 0 or 1 before it is stored.
    salida.hielo = (f->flags & HIELO) ? 1 : 0;
    salida.japones = (f->flags & JAPO) ? 1 : 0;
    salida.ss = (f->flags & SS) ? 1 : 0;
    salida.sinVozDeImpacto = (f->flags & SIN_VOZ) ? 1 : 0;
    salida.rango = f->rango;
    salida.codigoTexto = f->codigo;
    return true;
}

// Goes back from data to a model name, but only for weapon 10; every other weapon gives null. Side
// 0 yields AliBazokero.ani, the first allied row with 10. No enemy row has that weapon, so side 1
// also ends in null.
const char* DatosArma::GetNombre(const DatosArma& datos) {
    if (datos.arma != 10) return nullptr;
    // A generic lambda, because the two tables are arrays of different lengths and therefore
    // different types.
    auto primera = [](const auto& tabla) -> const char* {
        for (const Fila& f : tabla)
            if (f.arma == 10) return f.nombre;
        return nullptr;
    };
    if (datos.bando == 1) return primera(kEnemigos);
    if (datos.bando == 0) return primera(kAliados);
    return nullptr;
}

// One sequence of calls serves both saving and loading, so the order and width of the fields are
// the saved format; changing either makes existing saves unreadable. Returns 1 for a null stream
// or a stream error.
int DatosArma::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaInt32(grabar, arma);
    s->SerializaInt32(grabar, bando);
    s->SerializaInt32(grabar, uniforme);
    s->SerializaUint8(grabar, hielo);
    s->SerializaUint8(grabar, japones);
    s->SerializaUint8(grabar, ss);
    s->SerializaUint8(grabar, sinVozDeImpacto);
    s->SerializaInt32(grabar, rango);
    s->SerializaUint32(grabar, codigoTexto);
    // The error is asked for once, after all the fields; a failure in the middle does not stop the
    // remaining calls.
    return s->HayError() ? 1 : 0;
}

// Looks up the model and copies the name of its uniform into the caller's buffer. False means an
// unknown model, no nameable uniform or no room to write.
bool GetNombreUniformeArma(char* buffer, size_t tamano, const char* nombre) {
    // Emptied first so that every false return with a usable buffer leaves a valid empty string.
    if (buffer && tamano) buffer[0] = '\0';
    DatosArma d;
    if (!DatosArma::FindPorNombre(d, nombre)) return false;
    // Kind 34 is a uniform no model wears as an item.
    const char* u = d.uniforme == 34 || d.uniforme >= kSinUniforme ? nullptr : GetNombreUniforme(d.uniforme);
    // A null buffer or zero size must be refused here, since tamano - 1 below would wrap round to
    // a huge value.
    if (!u || !buffer || tamano == 0) return false;
    // Keeps one byte for the terminator. With tamano 8 and a name of ten letters, seven are copied
    // and the terminator goes to index 7; the shortened name still returns true.
    const size_t n = std::min(std::strlen(u), tamano - 1);
    std::memcpy(buffer, u, n);
    buffer[n] = '\0';
    return true;
}

// Returns a four-character help code, not an index. kAyuda is asked first and overrides the model
// tables; models absent from it, such as AleFrancot.ani, fall back to the code of their row, here
// RFRA. 0 means a null or unknown name.
uint32_t GetIndiceArma(const char* nombre) {
    if (!nombre) return 0;
    for (const FilaAyuda& f : kAyuda)
        if (IgualTextoSinCaso(f.nombre, nombre)) return f.codigo;
    // Needed only as an output argument; the side plays no part in the result.
    int32_t bando = 2;
    const Fila* f = BuscaModelo(nombre, bando);
    return f ? f->codigo : 0;
}

// The result of the search is deliberately not checked: for an unknown or null name the answer is
// the weapon value left by Clear.
int32_t GetTipoArmaPorNombre(const char* nombre) {
    DatosArma d;
    DatosArma::FindPorNombre(d, nombre);
    return d.arma;
}

// Builds the key that selects the rows of kItems. A Japanese crowd character gives 17 + 1 = 18,
// and with a marca of 32 it gives 50. japones counts only for the German side; an allied owner
// gets 5 or 6 whatever it says.
uint32_t GetClaveArmaBando(const Bicho* bicho, bool japones, uint32_t marca) {
    uint32_t clave = 0;
    if (!bicho) {
        // Above every key in the table, so a missing owner matches no row, whatever marca adds.
        clave = 0x30000000u;
    } else {
        // Added to the odd base key, this moves the owner from the ordinary rows to the crowd
        // rows: 5 to 6, 9 to 10, 17 to 18.
        const uint32_t chusma = bicho->tipo == TPB_CHUSMA ? 1u : 0u;
        if (bicho->bando == BANDO_ALEMAN)
            clave = (japones ? 17u : 9u) + chusma;
        else if (bicho->bando == BANDO_ALIADO)
            clave = 5u + chusma;
        else
            clave = (1u + chusma) | 0x20000000u;
    }
    // A mark of 32 finds rows only for crowd owners: 6 becomes 38, which is in the table, but 5
    // becomes 37, which is not.
    return clave | marca;
}

// Never returns null. The fallback text contains a blank, so CreaItemPortado would refuse it as a
// macro name; DaArmaInventario tests GetTipoItemArmaBando for 0 before it asks for the name.
const char* GetNombreItemArmaBando(const Bicho* bicho, int32_t arma, bool japones, uint32_t marca) {
    const FilaItem* f = BuscaItemPorArma(GetClaveArmaBando(bicho, japones, marca), arma);
    return f ? f->item : "ERROR ARMAINVENTARIO";
}

// Uses the same key and search as GetNombreItemArmaBando, so a nonzero type guarantees a real item
// name for the same arguments.
uint32_t GetTipoItemArmaBando(const Bicho* bicho, int32_t arma, bool japones, uint32_t marca) {
    const FilaItem* f = BuscaItemPorArma(GetClaveArmaBando(bicho, japones, marca), arma);
    return f ? f->tipoItem : 0;
}

// Returns an item type, not a name. The key is built without japones, yet Japanese models get the
// right type: keys 9 and 17, like 10 and 18, pair the same weapons with the same types and differ
// only in item names.
uint32_t GetNombreArmaBando(const Bicho* bicho, const char* nombre) {
    if (!bicho) return 0;
    const FilaItem* f = BuscaItemPorArma(GetClaveArmaBando(bicho, false, 0), GetTipoArmaPorNombre(nombre));
    return f ? f->tipoItem : 0;
}

// The reverse of GetTipoItemArmaBando: from an item type to the weapon number for this owner.
// TPB_RIFLE gives 5 under key 5, 9 under key 6 and 7 under key 9. 0 means that the key has no such
// item.
int32_t GetCodigoArmaBando(const Bicho* bicho, uint32_t tipoItem, bool japones, uint32_t marca) {
    const uint32_t clave = GetClaveArmaBando(bicho, japones, marca);
    for (const FilaItem& f : kItems)
        if (f.clave == clave && f.tipoItem == tipoItem) return f.arma;
    return 0;
}
