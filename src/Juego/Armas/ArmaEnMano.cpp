/*
 * Runs the weapon a unit holds: choosing it, drawing, holstering, shooting, reloading and saving.
 * Desenfundar, Enfundar and Dispara set accion and put estado at EN_CURSO; Update, called once a
 * tick, counts the reload down and closes the action when its animation or reload ends. A shot is
 * tested against the interaction system, then spends a bullet from the unit's contents and starts
 * the numbered interaction. The machine gun instead opens a burst that Update feeds shot by shot.
 * tipoActual is the weapon in hand and tipoPedido the one asked for. Init has to come before
 * SetBicho, since it clears the owner.
 */
#include "Juego/Armas/ArmaEnMano.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"
#include "utils/UtilesMotor.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Angles are 32-bit fractions of a turn: pi is 2^31 and a full turn 2^32, so adding and
// subtracting wrap around by themselves.
constexpr double kRadABinario = 2147483648.0 / kPi;
constexpr double kBinarioARad = kPi / 2147483648.0;
constexpr uint32_t kPasoRafaga = 0x2222222; // 3 degrees
constexpr int32_t kMensajeTirachinas = 223;
constexpr uint32_t kBitDesenfundando = 0x8000;
constexpr uint32_t kBitEnfundando = 0x10000;
constexpr int32_t kNumDificultades = 3;

// Goes through 64 bits because pi gives 2^31, too large for int32_t. A negative angle wraps: -pi/2
// becomes 0xC0000000.
uint32_t AnguloDeRadianes(double r) { return uint32_t(int64_t(std::llround(r * kRadABinario))); }
// The signed reading puts the result between -pi and just under pi.
double RadianesDeAngulo(uint32_t a) { return double(int32_t(a)) * kBinarioARad; }

// Postures: at a window, lying, standing, diving.
enum Postura : int32_t { P_VENTANA = 0, P_TIERRA = 1, P_PIE = 2, P_BUCEO = 3, kNumPosturas = 4 };
// These values index the second dimension of the name and id tables and Postura the third, so the
// order of the rows and columns below depends on both.
enum Gesto : int32_t { G_DESENFUNDAR = 0, G_ENFUNDAR = 1, G_DISPARAR = 2, kNumGestos = 3 };

struct FamiliaAnim {
    int32_t tipo;
    const char* nombres[kNumGestos][kNumPosturas];
};

// A null name means that the weapon has no such gesture in that posture; only the harpoon has
// diving names. A kind with no row here has no animations at all.
const FamiliaAnim kFamilias[] = {
    {ArmaEnMano::PISTOLA,
     {{"VENTANA_DESENFUNDAR_PISTOLA", "DESENFUNDAR_PISTOLA_EN_TIERRA", "DESENFUNDAR_PISTOLA", nullptr},
      {"VENTANA_ENFUNDAR_PISTOLA", "ENFUNDAR_PISTOLA_EN_TIERRA", "ENFUNDAR_PISTOLA", nullptr},
      {"VENTANA_DISPARAR_PISTOLA", "DISPARAR_PISTOLA_EN_TIERRA", "DISPARAR_PISTOLA", nullptr}}},
    {ArmaEnMano::BAZOOKA,
     {{"VENTANA_DESENFUNDAR_BAZOOKA", "DESENFUNDAR_BAZOOKA_EN_TIERRA", "DESENFUNDAR_BAZOOKA", nullptr},
      {"VENTANA_ENFUNDAR_BAZOOKA", "ENFUNDAR_BAZOOKA_EN_TIERRA", "ENFUNDAR_BAZOOKA", nullptr},
      {"VENTANA_DISPARAR_BAZOOKA", "DISPARAR_BAZOOKA_EN_TIERRA", "DISPARAR_BAZOOKA", nullptr}}},
    {ArmaEnMano::RIFLE_CORTO,
     {{"VENTANA_DESENF_RIFLE_CORTO", "DESENF_RIFLE_CORTO_EN_TIERRA", "DESENFUNDAR_RIFLE_CORTO", nullptr},
      {"VENTANA_ENF_RIFLE_CORTO", "ENF_RIFLE_CORTO_EN_TIERRA", "ENFUNDAR_RIFLE_CORTO", nullptr},
      {"VENTANA_DISP_RIFLE_CORTO", "DISP_RIFLE_CORTO_EN_TIERRA", "DISPARAR_RIFLE_CORTO", nullptr}}},
    {ArmaEnMano::METRALLETA,
     {{"VENTANA_DESENFUNDAR_Z", "DESENFUNDAR_Z_EN_TIERRA", "DESENFUNDAR_Z", nullptr},
      {"VENTANA_ENFUNDAR_Z", "ENFUNDAR_Z_EN_TIERRA", "ENFUNDAR_Z", nullptr},
      {"VENTANA_DISPARAR_Z", "DISPARAR_Z_EN_TIERRA", "DISPARAR_Z", nullptr}}},
    {ArmaEnMano::ARPON,
     {{"VENTANA_DESENFUNDAR_ARPON", "DESENFUNDAR_ARPON_EN_TIERRA", "DESENFUNDAR_ARPON", "BUCEANDO_DESENFUNDAR_ARPON"},
      {"VENTANA_ENFUNDAR_ARPON", "ENFUNDAR_ARPON_EN_TIERRA", "ENFUNDAR_ARPON", "BUCEANDO_ENFUNDAR_ARPON"},
      {"VENTANA_DISPARAR_ARPON", "DISPARAR_ARPON_EN_TIERRA", "DISPARAR_ARPON", "BUCEANDO_DISPARAR_ARPON"}}},
    {ArmaEnMano::TIRACHINAS,
     {{"VENTANA_DESENF_TIRACHINAS", "DESENF_TIRACHINAS_EN_TIERRA", "DESENFUNDAR_TIRACHINAS", nullptr},
      {"VENTANA_ENF_TIRACHINAS", "ENF_TIRACHINAS_EN_TIERRA", "ENFUNDAR_TIRACHINAS", nullptr},
      {"VENTANA_DISP_TIRACHINAS", "DISP_TIRACHINAS_EN_TIERRA", "DISPARAR_TIRACHINAS", nullptr}}},
};
constexpr int32_t kNumFamilias = int32_t(sizeof(kFamilias) / sizeof(kFamilias[0]));

struct IdsAnim {
    int32_t ids[kNumFamilias][kNumGestos][kNumPosturas];
    IdsAnim() {
        for (int32_t f = 0; f < kNumFamilias; ++f)
            for (int32_t g = 0; g < kNumGestos; ++g)
                for (int32_t p = 0; p < kNumPosturas; ++p) {
                    const char* n = kFamilias[f].nombres[g][p];
                    // A missing name becomes -1, the same value ElegirAnim returns when nothing
                    // fits.
                    ids[f][g][p] = n ? FindIdAnimacion(n) : -1;
                }
    }
};

// Looked up once, on first use.
const IdsAnim& GetIdsAnim() {
    // Whatever FindIdAnimacion gives at the first call is kept for the rest of the run, so the
    // animation names must be resolvable by then.
    static const IdsAnim ids;
    return ids;
}

int32_t GetFamilia(int32_t tipo) {
    for (int32_t f = 0; f < kNumFamilias; ++f)
        if (kFamilias[f].tipo == tipo) return f;
    return -1;
}

// Interaction numbers by kind: at a character, at a window occupant, at a position; each from a
// window and otherwise.
struct FilaDisparo {
    int32_t tipo;
    // Indexed by target kind, then 0 from a window and 1 otherwise. A pistol fired at a window
    // occupant by someone not at a window reads {26, 19}[1], which is 19.
    int32_t numeros[3][2];
};
const FilaDisparo kDisparos[] = {
    {ArmaEnMano::PISTOLA, {{11, 2}, {26, 19}, {54, 32}}},     {ArmaEnMano::TIRACHINAS, {{11, 2}, {26, 19}, {54, 32}}},
    {ArmaEnMano::RIFLE_CORTO, {{10, 9}, {25, 24}, {52, 51}}}, {ArmaEnMano::METRALLETA, {{12, 3}, {27, 20}, {56, 34}}},
    {ArmaEnMano::ARPON, {{1, 0}, {16, 15}, {31, 30}}},        {ArmaEnMano::BAZOOKA, {{6, 5}, {18, 17}, {61, 60}}},
};

// The target kind indexes the table unchecked and must be 0 to 2. A weapon without a row gives -1,
// which Test refuses unless posteado is set.
int32_t NumeroDisparo(int32_t tipo, int32_t blanco, bool ventana) {
    for (const FilaDisparo& f : kDisparos)
        if (f.tipo == tipo) return f.numeros[blanco][ventana ? 0 : 1];
    return -1;
}

// The rows follow the difficulty number, easy first, as LeeRecargas uses it directly as the index.
const char* const kParametrosRecarga[kNumDificultades][ArmaEnMano::kNumRecargas] = {
    {"TRECARGAPISTOLAFACIL", "TRECARGAARPONFACIL", "TRECARGAMETRALLETAFACIL", "TRECARGARIFLECORTOFACIL",
     "TRECARGATIRACHINASFACIL", "TRECARGABAZOOKAFACIL"},
    {"TRECARGAPISTOLANORMAL", "TRECARGAARPONNORMAL", "TRECARGAMETRALLETANORMAL", "TRECARGARIFLECORTONORMAL",
     "TRECARGATIRACHINASNORMAL", "TRECARGABAZOOKANORMAL"},
    {"TRECARGAPISTOLADIFICIL", "TRECARGAARPONDIFICIL", "TRECARGAMETRALLETADIFICIL", "TRECARGARIFLECORTODIFICIL",
     "TRECARGATIRACHINASDIFICIL", "TRECARGABAZOOKADIFICIL"},
};

// The bullet count of an item lives in the second word of its type data; an item without that data
// counts as empty.
int32_t BalasDe(const Bicho* b) { return b && b->datosTipo ? b->datosTipo->palabras[1] : 0; }

// A plain range check, used on loaded values; it depends on NINGUNA and TIRACHINAS staying the two
// ends of the kinds.
bool TipoValido(int32_t t) { return t >= ArmaEnMano::NINGUNA && t <= ArmaEnMano::TIRACHINAS; }

} // namespace

int32_t ArmaEnMano::GetCodigoDisparo(int32_t tipo) {
    switch (tipo) {
        case PISTOLA: return 3;
        case FRANCOTIRADOR: return 42;
        case RIFLE_CORTO: return 73;
        case METRALLETA: return 70;
        case ARPON: return 66;
        case BAZOOKA: return 43;
        case TIRACHINAS: return 81;
        default: return 0;
    }
}

// ---- life

void ArmaEnMano::Libera() {
    // Without iniciada this does nothing, which is why Init raises the flag before calling it.
    if (!iniciada) return;
    accion = SIN_ACCION;
    estado = INACTIVO;
    tipoActual = tipoPedido = NINGUNA;
    destino[0] = destino[1] = destino[2] = 0.0f;
    iniciada = desenfundada = posteado = pideEnfundar = 0;
    animActual = -1;
    bicho = objetivo = objetivoVentana = nullptr;
    compor = nullptr;
    for (int32_t& t : tiemposRecarga) t = 0;
    recarga = 0;
    rafaga = Rafaga{};
}

int ArmaEnMano::Init(const NodoMsb*) {
    // Raised so that Libera really clears the fields; Libera then drops it, hence the second
    // assignment.
    iniciada = 1;
    Libera();
    iniciada = 1;
    LeeRecargas();
    return 0;
}

int ArmaEnMano::Init(ComporUsuario* c) {
    // The cast picks the other overload, as a bare nullptr would fit both. compor is stored
    // afterwards because Libera, run inside that Init, sets it to null.
    Init(static_cast<const NodoMsb*>(nullptr));
    compor = c;
    return 0;
}

void ArmaEnMano::LeeRecargas() {
    for (int32_t& t : tiemposRecarga) t = 0;
    const int32_t d = GetDificultad();
    // A difficulty outside 0 to 2 or missing global parameters leave every reload time at 0, so an
    // ordinary shot is over at the next Update.
    if (d < 0 || d >= kNumDificultades || !g_ParametrosGlobales) return;
    for (int32_t i = 0; i < kNumRecargas; ++i) {
        const char* nombre = kParametrosRecarga[d][i];
        const ParametroNombrado* p = g_ParametrosGlobales->GetParametro(g_ParametrosGlobales->FindParametro(nombre));
        // Only an integer parameter is taken. One that is absent or of another type is reported
        // and its slot stays at 0.
        if (p && p->tipo == PARAM_INT)
            tiemposRecarga[i] = p->valorInt;
        else
            g_ParametrosGlobales->AvisaAusente(nombre, "0");
    }
}

int ArmaEnMano::SetBicho(Bicho* b, ComporUsuario* c) {
    // Both pointers are stored even when one is null; the result 1 only tells the caller that the
    // pair is incomplete.
    bicho = b;
    compor = c;
    return b && c ? 0 : 1;
}

// ---- kinds

int32_t ArmaEnMano::GetIndiceRecarga(int32_t tipo) {
    switch (tipo) {
        case PISTOLA: return 0;
        case ARPON: return 1;
        case METRALLETA: return 2;
        case RIFLE_CORTO: return 3;
        case BAZOOKA: return 4;
        case TIRACHINAS: return 5;
        default: return -1;
    }
}

uint32_t ArmaEnMano::GetTipoObjeto(int32_t tipo) {
    switch (tipo) {
        case PISTOLA: return TPB_PISTOLA;
        case RIFLE_CORTO: return TPB_RIFLE;
        case METRALLETA: return TPB_METRALLETA;
        case ARPON: return TPB_ARPON;
        case BAZOOKA: return TPB_BAZOOKA;
        case TIRACHINAS: return TPB_TIRACHINAS;
        default: return 0;
    }
}

bool ArmaEnMano::TieneArma(int32_t tipo) const {
    // The sniper rifle is turned down here whatever the unit carries, so SelectArma and
    // ConfirmaArma cannot put it in hand.
    if (tipo == NINGUNA || tipo == FRANCOTIRADOR || GetTipoObjeto(tipo) == 0) return false;
    return bicho && bicho->contenido && bicho->contenido->FindMunicion(tipo, nullptr, false);
}

int ArmaEnMano::SelectArma(int32_t tipo) {
    int r = 1;
    if (tipo == NINGUNA) {
        // Asking for no weapon succeeds only with one in hand that is not being holstered; in that
        // case Update clears tipoActual itself when the animation ends.
        if (tipoActual != NINGUNA && accion != ENFUNDAR) {
            tipoActual = tipoPedido = NINGUNA;
            r = 0;
        }
    } else if (TieneArma(tipo)) {
        tipoActual = tipoPedido = tipo;
        r = 0;
    }
    // A refused request falls back to the weapon in hand, so tipoPedido never keeps a kind that
    // was turned down here.
    if (r) tipoPedido = tipoActual;
    return r;
}

// Turns the request into the weapon in hand, provided the unit still carries it. If it does not,
// the request returns to the current weapon and the result is 1.
int ArmaEnMano::ConfirmaArma() {
    if (tipoPedido == NINGUNA) return 1;
    if (!TieneArma(tipoPedido)) {
        tipoPedido = tipoActual;
        return 1;
    }
    tipoActual = tipoPedido;
    return 0;
}

int ArmaEnMano::CambiaArma() {
    const int r = ConfirmaArma();
    // Matters when nothing was requested: ConfirmaArma then fails without touching tipoPedido, and
    // this brings it back to the weapon in hand.
    tipoPedido = tipoActual;
    if (!r) {
        // From here on Test passes every shot without asking the interaction system, and most
        // shots start with option 0 instead of 1.
        posteado = 1;
        pideEnfundar = 0;
    }
    return r;
}

int ArmaEnMano::SeleccionaPistola() {
    bool hallada = false;
    if (bicho && bicho->contenido)
        for (NodoLista* n = bicho->contenido->GetLista().GetPrimerNodo(); n && !hallada;
             n = bicho->contenido->GetLista().GetSiguiente(n)) {
            const EntradaContenido* e = ListaEnlazada<EntradaContenido*>::GetElemento(n);
            hallada = e && e->bicho && e->bicho->tipo == TPB_PISTOLA && BalasDe(e->bicho) > 0;
        }
    if (hallada && TieneArma(PISTOLA)) tipoActual = PISTOLA;
    tipoPedido = tipoActual;
    // The result tells whether a pistol with bullets was found; on failure the weapon in hand
    // stays as it was.
    return hallada ? 0 : 1;
}

bool ArmaEnMano::TieneBalas() const {
    // The counts come from the unit's interface state and not from its contents. The slingshot and
    // an empty hand fall to the default and report no bullets.
    const EstadoInterfazUnidad* e = bicho ? bicho->interfaz : nullptr;
    if (!e) return false;
    switch (tipoActual) {
        case PISTOLA: return e->p.municionPistola != 0;
        case RIFLE_CORTO: return e->p.municionRifleCorto != 0;
        case METRALLETA: return e->p.municionMetralleta != 0;
        case ARPON: return e->p.municionArpon != 0;
        case BAZOOKA: return e->p.municionBazooka != 0;
        default: return false;
    }
}

bool ArmaEnMano::GastaBala() {
    if (tipoActual == NINGUNA) return false;
    // The slingshot uses no bullets and is mapped to 0, so it leaves at the next line with false.
    const uint32_t tipo = tipoActual == TIRACHINAS ? 0u : GetTipoObjeto(tipoActual);
    if (!tipo || !bicho || !bicho->contenido) return false;
    Bicho* elegido = nullptr;
    for (NodoLista* n = bicho->contenido->GetLista().GetPrimerNodo(); n;
         n = bicho->contenido->GetLista().GetSiguiente(n)) {
        const EntradaContenido* e = ListaEnlazada<EntradaContenido*>::GetElemento(n);
        Bicho* o = e ? e->bicho : nullptr;
        if (!o || o->tipo != tipo) continue;
        const int32_t balas = BalasDe(o);
        // A negative count, which no reader leaves, holds no bullet.
        if ((!elegido && balas > 0) || balas == kBalasIlimitadas) elegido = o;
    }
    if (!elegido) return false;
    // Unlimited items and invulnerable players keep their count, yet the shot still counts as
    // paid.
    if (BalasDe(elegido) != kBalasIlimitadas && !IsInvulnerable()) --elegido->datosTipo->palabras[1];
    return true;
}

// ---- animation

int32_t ArmaEnMano::GetAnimDesenfundar() const { return ElegirAnim(tipoActual, G_DESENFUNDAR); }

// Follows tipoPedido, while the other two gestures follow tipoActual.
int32_t ArmaEnMano::GetAnimEnfundar() const { return ElegirAnim(tipoPedido, G_ENFUNDAR); }

int32_t ArmaEnMano::GetAnimDisparar() const { return ElegirAnim(tipoActual, G_DISPARAR); }

// The window wins over everything, then diving, then lying, and standing is what remains. Diving
// applies to the harpoon on ground of type 4; a pistol there still gets its lying or standing
// animation. Returns -1 when the kind, the gesture or the posture has none.
int32_t ArmaEnMano::ElegirAnim(int32_t tipo, int32_t gesto) const {
    const int32_t f = GetFamilia(tipo);
    if (f < 0 || gesto < 0 || gesto >= kNumGestos) return -1;
    int32_t postura = P_PIE;
    if (UsaVentana())
        postura = P_VENTANA;
    else if (tipo == ARPON && bicho && bicho->poligono && bicho->poligono->tipoSuelo == 4)
        postura = P_BUCEO;
    else if (bicho && bicho->tipoMotor == 11)
        postura = P_TIERRA;
    // The slingshot is only ever used standing.
    if (tipo == TIRACHINAS && postura != P_PIE) return -1;
    return GetIdsAnim().ids[f][gesto][postura];
}

void ArmaEnMano::IniciaAnim(int32_t id) {
    StartAnim(id);
    // An active dummy gets the same animation as its owner, so the two stay in step.
    if (bicho && bicho->dummy && (bicho->dummy->flags & Dummy::FL_DUMMY_ACTIVO)) bicho->dummy->SetAnimacion(id, -1.0f);
}

// ---- draw and holster

void ArmaEnMano::LimpiaObjetivos() {
    // Besides the targets this drops the reload wait and any burst, so callers must set recarga
    // and the new target after it, never before.
    objetivo = objetivoVentana = nullptr;
    destino[0] = destino[1] = destino[2] = 0.0f;
    recarga = 0;
    rafaga = Rafaga{};
}

int ArmaEnMano::Desenfundar() {
    // accion keeps this value after the weapon is out, so a repeated call neither restarts the
    // animation nor clears the targets.
    if (accion == DESENFUNDAR) return 0;
    LimpiaObjetivos();
    accion = DESENFUNDAR;
    estado = EN_CURSO;
    animActual = GetAnimDesenfundar();
    IniciaAnim(animActual);
    return 0;
}

int ArmaEnMano::Enfundar() {
    LimpiaObjetivos();
    accion = ENFUNDAR;
    estado = EN_CURSO;
    animActual = GetAnimEnfundar();
    IniciaAnim(animActual);
    // Update looks at this flag before anything else; left set, it would restart the holstering on
    // every tick.
    pideEnfundar = 0;
    return 0;
}

// Puts the weapon away at once, with no animation. tipoPedido is left alone, so ConfirmaArma can
// bring the same weapon back.
int ArmaEnMano::Guardar() {
    if (tipoActual == NINGUNA) return 1;
    if (compor) compor->StopMovimiento();
    accion = SIN_ACCION;
    estado = INACTIVO;
    LimpiaObjetivos();
    animActual = -1;
    desenfundada = 0;
    tipoActual = NINGUNA;
    return 0;
}

// ---- shots

int32_t ArmaEnMano::GetColumna() const { return GetColumnaComando(GetIndiceComando(bicho)); }

bool ArmaEnMano::Test(int32_t blanco, int32_t n) {
    // Passes before the kind and the number are looked at, so even -1 gets through here.
    if (posteado) return true;
    if (tipoActual == NINGUNA || n < 0) return false;
    switch (blanco) {
        case BLANCO_BICHO: return TestBicho(n, objetivo, GetColumna());
        case BLANCO_VENTANA: return TestBichoB(n, objetivoVentana, GetColumna());
        // Outside a window the value is -1, which makes TestPos use the unit's scenario instead of
        // a window.
        default: return TestPos(n, destino, UsaVentana() && bicho ? bicho->GetValorVentana() : -1, GetColumna());
    }
}

void ArmaEnMano::Start(int32_t blanco, int32_t n, int32_t opciones) {
    switch (blanco) {
        case BLANCO_BICHO: StartBicho(n, objetivo, GetColumna(), opciones); break;
        case BLANCO_VENTANA: StartBichoB(n, objetivoVentana, GetColumna(), opciones); break;
        default:
            StartPos(n, destino, UsaVentana() && bicho ? bicho->GetValorVentana() : -1, GetColumna(), opciones);
            break;
    }
}

int ArmaEnMano::Dispara(int32_t blanco, Bicho* b, const float* p) {
    // One shot at a time: the three shot actions are neighbours in the enum, and none may start
    // while another is in progress.
    if (accion >= DISPARO_VENTANA && accion <= DISPARO_POS && estado == EN_CURSO) return 1;
    // The first test sees the new target.
    Bicho* const objetivoAntes = objetivo;
    Bicho* const ventanaAntes = objetivoVentana;
    float destinoAntes[3] = {destino[0], destino[1], destino[2]};
    // Test reads the target from the fields, so the new one goes in first and the old ones are put
    // back if the shot is refused.
    PonObjetivo(blanco, b, p);
    const int32_t n = NumeroDisparo(tipoActual, blanco, UsaVentana());
    if (recarga != 0 || !Test(blanco, n)) {
        objetivo = objetivoAntes;
        objetivoVentana = ventanaAntes;
        std::memcpy(destino, destinoAntes, sizeof(destino));
        return 1;
    }
    // Wipes the target just tested and the reload too, so the reload is set and PonObjetivo called
    // again further down, before Ejecuta reads them.
    LimpiaObjetivos();
    desenfundada = 1;
    accion = blanco == BLANCO_BICHO ? DISPARO_BICHO : blanco == BLANCO_VENTANA ? DISPARO_VENTANA : DISPARO_POS;
    estado = EN_CURSO;
    animActual = GetAnimDisparar();
    const int32_t slot = GetIndiceRecarga(tipoActual);
    // Counted in ticks. With 3, the third Update brings it to 0 and marks an ordinary shot as
    // finished. A kind without a slot waits for nothing.
    recarga = slot >= 0 ? tiemposRecarga[slot] : 0;
    IniciaAnim(animActual);
    PonObjetivo(blanco, b, p);
    // The result is 0 even if Ejecuta finds no bullet: by then the animation and the reload are
    // already running.
    Ejecuta(blanco);
    return 0;
}

void ArmaEnMano::PonObjetivo(int32_t blanco, Bicho* b, const float* p) {
    // Writes only the field that belongs to the target kind; a position without coordinates leaves
    // destino unchanged.
    if (blanco == BLANCO_BICHO)
        objetivo = b;
    else if (blanco == BLANCO_VENTANA)
        objetivoVentana = b;
    else if (p)
        destino[0] = p[0], destino[1] = p[1], destino[2] = p[2];
}

void ArmaEnMano::Ejecuta(int32_t blanco) {
    const bool ventana = UsaVentana();
    const int32_t n = NumeroDisparo(tipoActual, blanco, ventana);
    // Tested again because the target was set anew and the reload and animation have started since
    // the first test.
    if (!Test(blanco, n)) return;
    if (tipoActual == TIRACHINAS) {
        Bicho* destinatario = blanco == BLANCO_BICHO ? objetivo : blanco == BLANCO_VENTANA ? objetivoVentana : nullptr;
        // The slingshot starts no interaction: its target gets a message naming the shooter. Fired
        // at a position, it has no one to tell and does nothing.
        if (destinatario) EnviaMensaje(destinatario, kMensajeTirachinas, bicho);
        return;
    }
    if (tipoActual == METRALLETA) {
        if (blanco == BLANCO_VENTANA) {
            Start(blanco, n, 1);
        } else if (blanco == BLANCO_BICHO) {
            // Only the opening of the burst happens here; its bullets are spent one by one in
            // UpdateDisparo.
            if (objetivo) IniciaRafaga(objetivo->pos[0], objetivo->pos[1], objetivo->pos[2]);
        } else {
            IniciaRafaga(destino[0], destino[1], destino[2]);
        }
        return;
    }
    if (!GastaBala()) return;
    // The bullet is already paid at this point. Option 1 goes with a shot that was tested, 0 with
    // one that posteado let through.
    Start(blanco, n, posteado ? 0 : 1);
}

int ArmaEnMano::DispararABicho(Bicho* b) { return Dispara(BLANCO_BICHO, b, nullptr); }

int ArmaEnMano::DispararABichoB(Bicho* ocupante) { return Dispara(BLANCO_VENTANA, ocupante, nullptr); }

int ArmaEnMano::DispararAPos(float x, float y, float z) {
    const float p[3] = {x, y, z};
    return Dispara(BLANCO_POS, nullptr, p);
}

// ---- burst

void ArmaEnMano::IniciaRafaga(float x, float y, float z) {
    rafaga.activa = 1;
    // UpdateDisparo lowers this before looking at it, so 1 means that the first shot leaves at the
    // next Update.
    rafaga.ticks = 1;
    rafaga.restantes = kDisparosRafaga;
    const Dummy* d = bicho ? bicho->dummy : nullptr;
    // At a window the sweep is centred on the line from the dummy to the target; elsewhere it is
    // centred on the way the unit faces, not on the target.
    if (UsaVentana() && d) {
        rafaga.direccion = AnguloDeRadianes(std::atan2(double(y) - d->pos[1], double(x) - d->pos[0]));
        std::memcpy(rafaga.origen, d->pos, sizeof(rafaga.origen));
    } else if (bicho) {
        rafaga.direccion = bicho->angulo;
        std::memcpy(rafaga.origen, bicho->pos, sizeof(rafaga.origen));
    }
    const double a = RadianesDeAngulo(rafaga.direccion);
    // The pivot of the sweep is moved 100 units behind the shooter. Facing angle 0 from (0, 0)
    // with the target at (400, 0), the pivot is (-100, 0) and the radius 500.
    rafaga.origen[0] += float(-std::cos(a) * 100.0);
    rafaga.origen[1] += float(-std::sin(a) * 100.0);
    const double dx = double(x) - rafaga.origen[0];
    const double dy = double(y) - rafaga.origen[1];
    const double dist = std::sqrt(dx * dx + dy * dy);
    rafaga.distancia = float(dist);
    rafaga.paso = kPasoRafaga;
    // Keeps neighbouring shots about 10 to 15 units apart. Three degrees does that for radii of
    // roughly 191 to 287 and is kept there. At radius 100, w is 10.5 and the step widens to about
    // 5.7 degrees; at 500, w is 52.3 and it narrows to about 1.7.
    const double w = std::fabs(2.0 * dist * std::sin(RadianesDeAngulo(kPasoRafaga)));
    // Below d^2 = 10 (or 15) the root has no value: the step stays at 3 degrees.
    if (w < 20.0 && dist * dist > 10.0)
        rafaga.paso = AnguloDeRadianes(std::atan2(10.0, std::sqrt(dist * dist - 10.0)));
    else if (w > 30.0 && dist * dist > 15.0)
        rafaga.paso = AnguloDeRadianes(std::atan2(15.0, std::sqrt(dist * dist - 15.0)));
    rafaga.altura = z;
    // Starts four steps to one side, so the fifth shot falls on the centre line. The unsigned
    // subtraction may pass below 0 and simply wraps round the circle.
    rafaga.direccion -= 4u * rafaga.paso;
}

void ArmaEnMano::UpdateDisparo() {
    if (--rafaga.ticks > 0) return;
    const double a = RadianesDeAngulo(rafaga.direccion);
    // Each shot aims at a point on the arc round the pivot, 50 units above the height given for
    // the target.
    destino[0] = float(rafaga.origen[0] + std::cos(a) * rafaga.distancia);
    destino[1] = float(rafaga.origen[1] + std::sin(a) * rafaga.distancia);
    destino[2] = rafaga.altura + 50.0f;
    // The same numbers as the machine gun's position entry in kDisparos, {56, 34}; the two places
    // must change together.
    const int32_t n = UsaVentana() ? 56 : 34;
    // The test comes before GastaBala, so a blocked shot costs no bullet. Blocked or unpaid shots
    // still use up their turn in the burst.
    if ((posteado || TestPos(n, destino, UsaVentana() && bicho ? bicho->GetValorVentana() : -1, GetColumna())) &&
        GastaBala())
        StartPos(n, destino, UsaVentana() && bicho ? bicho->GetValorVentana() : -1, GetColumna(), posteado ? 0 : 1);
    if (--rafaga.restantes > 0) {
        rafaga.ticks = 1;
        rafaga.direccion += rafaga.paso;
        return;
    }
    // The end of the burst also clears any reload still running and leaves the weapon at INACTIVO,
    // not TERMINADO.
    LimpiaObjetivos();
    accion = SIN_ACCION;
    estado = INACTIVO;
    animActual = -1;
}

// ---- tick

void ArmaEnMano::Update() {
    if (recarga != 0) --recarga;
    // A holster request goes ahead of everything else and cuts off a shot or burst in progress;
    // the rest of the tick is skipped.
    if (pideEnfundar) {
        LimpiaObjetivos();
        Enfundar();
        return;
    }
    // Runs before the state check, so a burst that ends in this tick is already INACTIVO and is
    // not marked as finished below.
    if (rafaga.activa) UpdateDisparo();
    if (estado == EN_CURSO) {
        // No action past the shots is handled here, so one found in progress is dropped as
        // interrupted.
        if (accion > DISPARO_POS) {
            LimpiaObjetivos();
            animActual = -1;
            accion = SIN_ACCION;
            estado = INTERRUMPIDO;
        } else if (accion == ENFUNDAR || accion == DESENFUNDAR) {
            // Only a finished animation changes what is in the hand. A stopped one interrupts the
            // action and leaves desenfundada and tipoActual as they were; any other state keeps
            // waiting.
            const int32_t e = GetEstadoAnim();
            if (e == ReproductorAnim::TERMINADA) {
                estado = TERMINADO;
                desenfundada = accion == DESENFUNDAR ? 1 : 0;
                if (accion == ENFUNDAR) tipoActual = NINGUNA;
            } else if (e == ReproductorAnim::PARADA) {
                estado = INTERRUMPIDO;
            }
        } else if (accion >= DISPARO_VENTANA && recarga == 0) {
            estado = TERMINADO;
        }
    }
    // With an empty hand TieneBalas is false, so tipoPedido goes on remembering the weapon that
    // was put away.
    if (TieneBalas()) tipoPedido = tipoActual;
}

void ArmaEnMano::RellenaEstado(EstadoInterfazUnidad& e) const {
    // Bits are only added to flagsSituacion, so the caller has to hand over a state with the old
    // ones cleared. The ammunition counts below are overwritten.
    if (estado == EN_CURSO && accion == DESENFUNDAR) e.p.flagsSituacion |= kBitDesenfundando;
    if (estado == EN_CURSO && accion == ENFUNDAR) e.p.flagsSituacion |= kBitEnfundando;
    // Summed in 64 bits so that several large counts cannot overflow before the cap below. Pistols
    // with 8 and 6 bullets report 14.
    int64_t totales[5] = {};
    static constexpr uint32_t kTipos[5] = {TPB_PISTOLA, TPB_BAZOOKA, TPB_RIFLE, TPB_METRALLETA, TPB_ARPON};
    if (bicho && bicho->contenido)
        for (NodoLista* n = bicho->contenido->GetLista().GetPrimerNodo(); n;
             n = bicho->contenido->GetLista().GetSiguiente(n)) {
            const EntradaContenido* c = ListaEnlazada<EntradaContenido*>::GetElemento(n);
            if (!c || !c->bicho) continue;
            for (int32_t i = 0; i < 5; ++i)
                if (c->bicho->tipo == kTipos[i] && BalasDe(c->bicho) > 0) totales[i] += BalasDe(c->bicho);
        }
    // Must keep the order of kTipos, since both are walked with the same index.
    int32_t* const campos[5] = {&e.p.municionPistola, &e.p.municionBazooka, &e.p.municionRifleCorto,
                                &e.p.municionMetralleta, &e.p.municionArpon};
    for (int32_t i = 0; i < 5; ++i) *campos[i] = int32_t(totales[i] > kBalasIlimitadas ? kBalasIlimitadas : totales[i]);
    switch (tipoActual) {
        case PISTOLA: e.p.flagsSituacion |= 0x1000000; break;
        case RIFLE_CORTO: e.p.flagsSituacion |= 0x8000000; break;
        case METRALLETA: e.p.flagsSituacion |= 0x4000000; break;
        case ARPON: e.p.flagsSituacion |= 0x2000000; break;
        default: break;
    }
    e.tipoArmaPedido = tipoPedido;
}

// ---- save

int ArmaEnMano::Serializa(int grabar, StreamGrabacion* s) {
    // Everything passes through local copies, so a load that fails halfway leaves the weapon as it
    // was. The order of the calls is the saved format, shared by both directions.
    int32_t a = accion, es = estado, ta = tipoActual, tp = tipoPedido, anim = animActual;
    float d[3] = {destino[0], destino[1], destino[2]};
    uint8_t bytes[4] = {iniciada, desenfundada, posteado, pideEnfundar};
    s->SerializaInt32(grabar, a);
    s->SerializaInt32(grabar, es);
    s->SerializaInt32(grabar, ta);
    s->SerializaInt32(grabar, tp);
    for (float& f : d) s->SerializaFloat(grabar, f);
    for (uint8_t& b : bytes) s->SerializaUint8(grabar, b);
    s->SerializaInt32(grabar, anim);
    // The units go through as references. compor is not in the block, so after a load it has to
    // come from SetBicho or Init.
    Bicho* dueno = bicho;
    Bicho* obj = objetivo;
    Bicho* ven = objetivoVentana;
    if (s->HayError() || SerializaRefBicho(grabar, dueno, s) || SerializaRefBicho(grabar, obj, s) ||
        SerializaRefBicho(grabar, ven, s))
        return 1;
    int32_t tiempos[kNumRecargas];
    std::memcpy(tiempos, tiemposRecarga, sizeof(tiempos));
    int32_t cuenta = recarga;
    for (int32_t& t : tiempos) s->SerializaInt32(grabar, t);
    s->SerializaInt32(grabar, cuenta);
    Rafaga r = rafaga;
    // Three filler bytes after the one-byte flag bring the burst's block back to a multiple of
    // four; they belong to the format and are ignored on load.
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, r.activa);
    for (uint8_t& b : relleno) s->SerializaUint8(grabar, b);
    s->SerializaInt32(grabar, r.ticks);
    s->SerializaInt32(grabar, r.restantes);
    s->SerializaUint32(grabar, r.direccion);
    s->SerializaUint32(grabar, r.paso);
    for (float& f : r.origen) s->SerializaFloat(grabar, f);
    s->SerializaFloat(grabar, r.distancia);
    s->SerializaFloat(grabar, r.altura);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    // A loaded block is taken only whole and in range.
    if (!TipoValido(ta) || !TipoValido(tp) || es < INACTIVO || es > TERMINADO || a < 0 || cuenta < 0 || r.activa > 1 ||
        r.restantes < 0 || r.restantes > kDisparosRafaga || r.ticks < 0)
        return 1;
    for (int32_t t : tiempos)
        if (t < 0) return 1;
    accion = a;
    estado = es;
    tipoActual = ta;
    tipoPedido = tp;
    std::memcpy(destino, d, sizeof(destino));
    // Any nonzero byte is read as 1, so the flags come back as 0 or 1 whatever was stored.
    iniciada = bytes[0] != 0;
    desenfundada = bytes[1] != 0;
    posteado = bytes[2] != 0;
    pideEnfundar = bytes[3] != 0;
    animActual = anim;
    bicho = dueno;
    objetivo = obj;
    objetivoVentana = ven;
    std::memcpy(tiemposRecarga, tiempos, sizeof(tiempos));
    recarga = cuenta;
    rafaga = r;
    return 0;
}

// ---- what the weapon asks of the world

bool ArmaEnMano::TestBicho(int32_t n, Bicho* obj, int32_t columna) {
    return TestInteraccion(n, bicho, obj, columna, 0, 1.0f);
}

// A window's occupant is shot at through the dummy it shows there: across from a window of the
// shooter's own, else as a dummy standing in the shooter's scenario.
bool ArmaEnMano::TestBichoB(int32_t n, Bicho* ocupante, int32_t columna) {
    Dummy* d = ocupante ? ocupante->dummy : nullptr;
    if (!d) return false;
    return UsaVentana() ? TestInteraccionD(n, bicho, d, columna, 0, 1.0f)
                        : TestInteraccionC(n, bicho, d, columna, 0, 1.0f);
}

bool ArmaEnMano::TestPos(int32_t n, const float p[3], int32_t valorVentana, int32_t columna) {
    // A window value of 0 or more selects the window form of the interaction; -1 selects the plain
    // form in the unit's own scenario.
    if (valorVentana >= 0) return TestInteraccionPosB(n, bicho, p, valorVentana, columna, 0, 1.0f);
    return TestInteraccionPos(n, bicho, p, bicho ? bicho->escenario : -1, columna, 0, 1.0f);
}

void ArmaEnMano::StartBicho(int32_t n, Bicho* obj, int32_t columna, int32_t opciones) {
    StartInteraccion(n, bicho, obj, columna, opciones, 1.0f);
}

void ArmaEnMano::StartBichoB(int32_t n, Bicho* ocupante, int32_t columna, int32_t opciones) {
    Dummy* d = ocupante ? ocupante->dummy : nullptr;
    if (!d) return;
    // Branches just as TestBichoB does, so the interaction started is the same form that was
    // tested.
    if (UsaVentana())
        StartInteraccionD(n, bicho, d, columna, opciones, 1.0f);
    else
        StartInteraccionC(n, bicho, d, columna, opciones, 1.0f);
}

void ArmaEnMano::StartPos(int32_t n, const float p[3], int32_t valorVentana, int32_t columna, int32_t opciones) {
    if (valorVentana >= 0)
        StartInteraccionPosB(n, bicho, p, valorVentana, columna, opciones, 1.0f);
    else
        StartInteraccionPos(n, bicho, p, bicho ? bicho->escenario : -1, columna, opciones, 1.0f);
}

void ArmaEnMano::EnviaMensaje(Bicho* destinatario, int32_t mensaje, Bicho* objeto) {
    // The recipient is used unchecked and must not be null; Ejecuta makes sure of that. The object
    // travels as a number holding its pointer.
    destinatario->NotifyEvento(mensaje, reinterpret_cast<intptr_t>(objeto));
}

void ArmaEnMano::StartAnim(int32_t id) {
    if (compor) compor->StartAnim(id);
}

int32_t ArmaEnMano::GetEstadoAnim() const {
    // Without a controller the animation reads as stopped, so Update interrupts a draw or a
    // holster instead of waiting for ever.
    return compor ? compor->GetEstadoAnim() : int32_t(ReproductorAnim::PARADA);
}

bool ArmaEnMano::IsInvulnerable() const {
    const EstadoPartida& e = GetEstadoPartida();
    return e.invulnerable || e.invulnerableProtas;
}

int32_t ArmaEnMano::GetDificultad() const { return GetEstadoPartida().dificultad; }

bool ArmaEnMano::UsaVentana() const { return bicho && bicho->estadoLogico && bicho->estadoLogico->IsEnVentana(); }
