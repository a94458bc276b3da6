// The enemy soldier's behaviour: description, components, attachment and the per-tick frame.
#include "Juego/Soldados/ComporAlemanScript.h"

#include "Juego/Armas/ArmaInventario.h"
#include "Juego/Armas/DatosArma.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/NombresEstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporNino.h"
#include "Juego/Comportamientos/ComporTelefono.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/ListaMiembros.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <new>

namespace {

constexpr int32_t kTipoBotella = 17;
constexpr int32_t kTipoBotellaNarcotizada = 112;
constexpr int32_t kEventoBeber = 248;
constexpr int32_t kEventoFumar = 249;
// The messages that put him out of action or send him running.
constexpr int32_t kMsjImpacto = 5;
constexpr int32_t kMsjAtonta = 146;
constexpr int32_t kMsjAta = 147;
constexpr int32_t kMsjEmpuja = 153;
constexpr int32_t kMsjCorreAPos = 160;
constexpr int32_t kMsjCable = 186;
constexpr int32_t kMsjCable2 = 253;
constexpr int32_t kMsjAtontaSiempre = 257;
// A body touched him; a comrade's touch is taken as seen or not (98, 99).
constexpr int32_t kMsjContacto = 38;
constexpr int32_t kMsjPruebaVision = 98;
constexpr int32_t kMsjSinPruebaVision = 99;
// Dead or down.
constexpr uint32_t kBichoAbatido = 0x21;
constexpr int32_t kMsjDisparaArmaMontada = 24;
constexpr int32_t kAccionAvistarPuesto = 12;
// The flashlight: its pool's radius and its height above his feet.
constexpr float kRadioLinterna = 25.0f;
constexpr float kAlturaLinterna = 40.0f;
constexpr double kPiLinterna = 3.14159265358979323846;

// Entity flag bits this behaviour sets.
constexpr uint32_t kBichoApuntando = 0x8;
constexpr uint32_t kBichoEnAgua = 0x2;
constexpr uint32_t kBichoFrancotirador = 0x10000;
constexpr uint32_t kBichoDesarmado = 0x40000;
constexpr uint32_t kBichoGranadero = 0x1000000;
// The entity's state bits of the dead and of those out of play.
constexpr uint32_t kBichoMuertoOFuera = 0x21;
constexpr uint32_t kBichoAvisoPendiente = 0x8000000;
// The alerted bits of the senses' flag word and of the entity's march word.
constexpr int32_t kSentidosAlertado = 0x1;
constexpr uint32_t kMarchaAlertado = 0x4;

// Maps 180 degrees to 2^31, so 45 becomes 0x20000000 and 270 becomes 0xC0000000. The step through
// int64_t is needed because values from 180 up do not fit a signed 32-bit integer; the final
// conversion wraps, which is also what makes 360 come out as 0.
uint32_t AnguloBinario(double grados) { return uint32_t(int64_t(grados * 2147483648.0 / 180.0)); }

// A turn in degrees: a special view's angle keys take less (a turn is a binary angle of 0).
constexpr int32_t kGradosVuelta = 360;

// A description key out of its range: named with its value, and the reading fails.
int FueraDeRango(const char* clave, double valor) {
    std::fprintf(stderr, "kstv2: soldier: %s %g is out of range\n", clave, valor);
    return 1;
}

// Gives null instead of throwing when memory runs out, which is why the components are tested
// before each use.
template <class T> std::unique_ptr<T> Nuevo() { return std::unique_ptr<T>(new (std::nothrow) T); }

// The global parameters every soldier copies, with their kept indices.
struct ParametroSoldado {
    // The index is only a shortcut to the last place the name was found, shared by all soldiers;
    // -1 means it has not been found.
    const char* nombre;
    int32_t indice = -1;
};
// The order is a contract with LeeParametrosGlobales, which walks this array with one pointer:
// twelve whole numbers first, then three distances. A parameter inserted here without its
// counterpart there shifts all the values after it.
ParametroSoldado g_parametros[] = {
    {"TIEMPO_SENUELO"},
    {"TIEMPO_TABACO"},
    {"TIEMPO_CADAVER"},
    {"TIEMPO_ATONTADO_FACIL"},
    {"TIEMPO_ATONTADO"},
    {"TIEMPO_EMPUJADO"},
    {"TIEMPO_GOLPE_PARED"},
    {"TIEMPO_ESPERA_GMOV_FALLADO_INV"},
    {"TIEMPO_EN_TRAMPA_FOSO"},
    {"TIEMPO_APUNTANDO_FIJO"},
    {"TIEMPO_PARA_LA_CALMA"},
    {"TICKSENTREGOLPESJAIMITO"},
    {"DISTANCIA_LANZAMIENTO_GRUPO"},
    {"DISTANCIA_LANZAMIENTO_VENTANA"},
    {"DISTANCIAGOLPEJAIMITO"},
};

// The parameter at its kept index, looked up again when the table changed under it; null (and
// one notice per load) when the data lacks it.
const ParametroNombrado* Parametro(ParametroSoldado& p) {
    if (!g_ParametrosGlobales) return nullptr;
    const ParametroNombrado* r = p.indice >= 0 ? g_ParametrosGlobales->GetParametro(p.indice) : nullptr;
    // An index can still be valid and yet name another parameter after the table was loaded again,
    // so the name at that index is compared before it is used.
    if (!r || !IgualTextoSinCaso(r->nombre.c_str(), p.nombre)) {
        p.indice = g_ParametrosGlobales->FindParametro(p.nombre);
        r = p.indice >= 0 ? g_ParametrosGlobales->GetParametro(p.indice) : nullptr;
    }
    if (!r) g_ParametrosGlobales->AvisaAusente(p.nombre, "0");
    return r;
}

// Reads either kind of parameter. A float is cut toward zero, so 2.9 gives 2, and a missing
// parameter gives 0.
int32_t ValorInt(ParametroSoldado& p) {
    const ParametroNombrado* r = Parametro(p);
    if (!r) return 0;
    return r->tipo == PARAM_FLOAT ? int32_t(r->valorFloat) : r->valorInt;
}

float ValorFloat(ParametroSoldado& p) {
    const ParametroNombrado* r = Parametro(p);
    if (!r) return 0.0f;
    return r->tipo == PARAM_FLOAT ? r->valorFloat : float(r->valorInt);
}

// The entity states in which an idle drink or smoke may come.
bool EstadoOcioso(int32_t e) {
    switch (e) {
        case 0:
        case 1:
        case 11:
        case 12:
        case 13:
        case 16:
        case 17:
        case 18:
        case 19:
        case 24:
        case 25:
        case 28:
        case 29: return true;
        default: return false;
    }
}

// Actions of mode 2 during which the alert does not wear off.
bool AccionMantieneAlerta(int32_t a) {
    // These are values of accion. The body actions 5 and 6 and the report and chats, 19 to 21, are
    // not among them, so the alert goes on wearing off during those.
    return a == 1 || a == 2 || (a >= 7 && a <= 13) || (a >= 22 && a <= 25) || a == 37 || a == 40 || a == 41;
}

const char* const kSonidosAleman[] = {"ALAR", "AL01", "AL02", "AL03", "AL04", "AL05",
                                      "AL06", "AL07", "AL08", "AL09", "AL10", "AL15"};
const char* const kSonidosJapo[] = {"JPAL", "JP01", "JP02", "JP03", "JP04", "JP05",
                                    "JP06", "JP07", "JP08", "JP09", "JP10", "JP15"};

// The long-weapon code of an item type: rifle 7, sniper's rifle 8, machine gun 1, harpoon 11; 0 for
// any other.
int32_t CodigoArmaLarga(uint32_t tipo) {
    switch (tipo) {
        case TPB_RIFLE: return 7;
        case TPB_RIFLE_FRANCO: return 8;
        case TPB_METRALLETA: return 1;
        case TPB_ARPON: return 11;
        default: return 0;
    }
}

} // namespace

// Packs the first four characters into one number, the first in the highest byte, and fills short
// texts with spaces: "AL08" gives 0x414C3038 and "AL" gives 0x414C2020. Null or no text gives 0,
// and characters after the fourth are ignored. Route events, sounds and the tooltip all use this
// form.
uint32_t CodigoEventoRuta(const char* texto) {
    if (!texto || !texto[0]) return 0;
    uint32_t c = 0;
    bool fin = false;
    for (int i = 0; i < 4; i++) {
        if (!fin && !texto[i]) fin = true; // nothing past the terminator is read
        c = (c << 8) | (fin ? uint32_t(' ') : uint32_t(uint8_t(texto[i])));
    }
    return c;
}

ComporAlemanScript::ComporAlemanScript() = default;

ComporAlemanScript::~ComporAlemanScript() {
    // The entity holds a pointer into this object. It is cleared while the object still exists,
    // and only if it still points here, so another behaviour's data is left in place.
    if (bicho && bicho->datosTipo == &datosTipo) bicho->datosTipo = nullptr;
    Libera();
    DestroyBase();
}

// The activo mark makes a second call do nothing, so the destructor can run after an earlier
// release.
void ComporAlemanScript::Libera() {
    if (!activo) return;
    LiberaComponentes();
    activo = 0;
}

// Each component is released before its memory goes. The vigilador and muerte were handed the
// gestorMovimiento in Attach, and both go before it.
void ComporAlemanScript::LiberaComponentes() {
    if (vigilador) vigilador->Release();
    vigilador.reset();
    if (disparador) disparador->Release();
    disparador.reset();
    if (muerte) muerte->Release();
    muerte.reset();
    if (reproductorAnim) reproductorAnim->Release();
    reproductorAnim.reset();
    if (sentidos) sentidos->Release();
    sentidos.reset();
    if (gestorMovimiento) gestorMovimiento->Release();
    gestorMovimiento.reset();
    aleatorio.Free();
    datosVista.reset();
    datosVistaEspecial.reset();
    eventosRuta.clear();
    if (script) script->Destroy();
    script.reset();
}

// Puts the fields back to their starting values, because the same object can read a description
// more than once. A new field that keeps state between ticks needs its line here, or it carries
// over from the previous use.
void ComporAlemanScript::Limpia() {
    estado = EstadoSoldado{};
    datosTipo = DatosEspecificos{};
    modo = accion = fase = 0;
    alertado = ticksAlerta = ticksCalma = 0;
    flags = 0;
    // No role; LoadDescripcion sets one if the description names it.
    rol = -1;
    escuchaSonidos = escaneando = 1;
    invasion = soyBuzo = tengoLinterna = tieneFocoAsociado = noMirarAlPerro = sinVozDeImpacto = 0;
    vistaEspecialTemporal = revisarArmas = indicadorVisible = indicadorFijo = 0;
    ticksIndicador = numGranadas = posturaInicial = 0;
    for (char* t : {animacion, nodoInicial, posPredefInicial, tokenArtillero, zonaDisparoCanon, tokenTorturado,
                    tokenFocoAsociado, tooltip})
        t[0] = 0;
    eventosRuta.clear();
    numEventosRuta = 0;
    // The world owns the flashlight's light.
    linterna = nullptr;
    faseLinterna = 0;
    posInicial = PosMundo{};
    anguloInicial = 0;
    armaInicial = armaLarga = armaCorta = 0;
    datosArma = DatosArma{};
    ticksEventoOcioso = kTicksEventoOcioso;
    // For these three counts -1 means stopped. ActualizaTemporizadores and Update leave them alone
    // at that value, so 0 would not be an equal choice for the special view, which treats it as
    // just finished.
    ticksEspera = ticksVistaEspecial = ticksRuta = -1;
    ticksSinImpacto = ticksModo17 = ticksModo18 = 0;
    faseTrampa = finTrampa = ticksTrampa = datosTrampa = 0;
    mascaraListasTrampa = 0;
    RefSegura::Reset(&trampa);
    duracionFundido = ticksFundido = -1;
    forzarAlerta = latchAlerta = 0;
    volviendoAPuesto = miradaSinBicho = continuarScriptTrasMirar = 0;
    objetivoMirada.Clear();
    RefSegura::Reset(&bichoMirada);
    objetoDistraccion.Clear();
    posDistraccion = PosMundo{};
    ordenDistraccion = faseDistraccion = ticksDistraccion = 0;
    distraccionAtendida = 0;
    nodoPuesto = nullptr;
    RefSegura::Reset(&focoAsociado);
    luzFocoAsociado = nullptr;
    preso.Clear();
    ticksLiberar = 0;
    andandoHaciaPreso = presoMarcado = 0;
    puntosZona.clear();
    puntosZona.reserve(8);
    puntosDeZona = 0;
    ticksBusqueda = 0;
    RefSegura::Reset(&tabaco);
    fumaPropio = 0;
    ticksTabaco = ticksEventoCoger = etapaFumar = 0;
    RefSegura::Reset(&telefono);
    posTrasLlamada = PosMundo{};
    ticksTelefono = 0;
    botella.Clear();
    ticksBotella = 0;
    RefSegura::Reset(&cama);
    posRuidoDormilon = PosMundo{};
    ticksDormilon = 0;
    datosPatada.Clear();
    for (RefSegura* r : {&senuelo, &informante}) RefSegura::Reset(r);
    posSenuelo = PosMundo{};
    encaradoPatada = buscandoSenuelo = senueloAgotado = 0;
    ticksPatada = numPatadas = ticksInforme = 0;
    objetivoInforme.Clear();
    companeroCharla.Clear();
    companeroCharla2.Clear();
    charlaTerminada = charlaTerminada2 = andandoHaciaCompanero = 0;
    posAlerta = PosMundo{};
    objetivoAtaque.Clear();
    datosAtaque = ObjetivoCacheado{};
    objetivoGolpeado.Clear();
    datosAtaque2 = ObjetivoCacheado{};
    bitsGolpear = 0;
    ticksGolpe = ticksGolpear = 0;
    objetivoGranada.Clear();
    posGranada = PosMundo{};
    ticksGranada = ticksLanzamiento = 0;
    posLanzamiento = posImpactoGranada = PosMundo{};
    objetivoGranadaVentana.Clear();
    posGranadaVentana = PosMundo{};
    ticksGranadaVentana = 0;
    QuitaEventoMundo();
    ticksSinVer = cuentaGiro = ticksAviso = 0;
    zonaPerdida = puntoZona = carrilPista = puntoPista = 0;
    RefSegura::Reset(&pista);
    RefSegura::Reset(&rutaSeguida);
    apuntarAntes = cambiandoPostura = bajandoArma = 0;
    faseAtontado = ticksAtontado = duracionAtontado = armaAntesDeAtontar = 0;
    despiertoPorGolpe = 0;
    faseTropiezo = bitsTropiezo = ticksTropiezo = faseAtado = bitsAtado = ticksAtado = 0;
    posAlarma = PosMundo{};
    objetivoAlarma.Clear();
    ticksAlarma = ticksGritoAlarma = 0;
    instantaneaBuscada = InstantaneaBuscada{};
    for (RefSegura* r : {&personajeInstantanea, &bichoBuscado}) RefSegura::Reset(r);
    objetivoBusqueda.Clear();
    objetivoBusqueda2.Clear();
    bajandoArmaBusqueda = 0;
    poligonoBusqueda.SetNumVertices(0);
    esquinaBusqueda = vueltasBusqueda = subfaseBusqueda = ticksEsquina = 0;
    rumboBusqueda = 0;
    posAcudir = posAcudirFuente = posMirarRuido = posDestinoGolpe = PosMundo{};
    ticksAcudir = ticksAcudirFuente = ticksMirarRuido = ticksGolpePared = 0;
    datosGolpePared.Clear();
    miradaGolpeHecha = cambiandoPosturaGolpe = 0;
    cadaver.Clear();
    cadaver2.Clear();
    RefSegura::Reset(&bichoCaido);
    RefSegura::Reset(&apuntadoPorBicho);
    lugarVigilado.Clear();
    ticksVigilarLugar = 0;
    objetivoAvistado.Clear();
    objetivoDisparo.Clear();
    ticksObjetivo = 0;
    // A marker left by the soldier's previous life leaves its scene.
    DestruyeMarcaPunteria();
    ticksPunteria = indiceHistorial = 0;
    primerDisparoHecho = 0;
    for (float(&h)[3] : historialPosObjetivo) h[0] = h[1] = h[2] = 0.0f;
    fasePunteria = 0.0f;
    posFrancotirador = posFrancotirador2 = PosMundo{};
    ticksFrancotirador = 0;
    objetivoVigia.Clear();
    ticksPerdido = ticksAvisoArtillero = 0;
    RefSegura::Reset(&artillero);
    indiceZonaCanon = -1;
    RefSegura::Reset(&armaEstatica);
    anguloReposoArma = 0;
    posArmaEstatica = PosMundo{};
    objetivoArma.Clear();
    objetivoArmaVisto.Clear();
    ticksArma = 0;
    armaApuntada = 0;
    objetivoMirado.Clear();
    ticksEsperaVista = ticksSinEstimulo = ticksSeguirMirando = 0;
    ticksCadaver = 0;
    cadaverVisto = alarmaTrasCadaver = vigilandoPosGuardada = 0;
    for (RefSegura* r : {&contadoA, &contadoB, &contadoC, &bichoConPruebaVision}) RefSegura::Reset(r);
    bichoCombate.Clear();
    objetivoCombate.Clear();
    dosisVeneno = ticksVeneno = 0;
    desnudo = 0;
    posDesnudo = PosMundo{};
    ayudantes.clear();
    numAvisados = 0;
    cadaverLlevado = 0;
    RefSegura::Reset(&portadorCadaver);
    tiempoSenuelo = tiempoTabaco = tiempoCadaver = tiempoAtontadoFacil = tiempoAtontado = 0;
    tiempoEmpujado = tiempoGolpePared = tiempoEsperaGmovFallado = tiempoEnTrampaFoso = 0;
    tiempoApuntandoFijo = ticksEntreGolpesJaimito = 0;
    distLanzamientoGrupo = distLanzamientoVentana = distGolpeJaimito2 = 0;
    pasoScript = ResultadoScript();
    ticksEsperaScript = ticksAnimScript = ticksTortura = animTortura = posturaScript = posturaIrA = 0;
    animEsperaScript = -1;
    esperaInfinita = pararAnimScript = liberadoParaScript = 0;
    rutaScript = nullptr;
    anguloScript = 0;
    nombreAnimScript[0] = 0;
    RefSegura::Reset(&torturado);
    posIrA = PosMundo{};
    velocidadIrA = 0;
    cadenaScript = 0;
    SueltaAnimCostumbrista();
    RefSegura::Reset(&habitaculoEntrada);
    objetoEnganche = nullptr;
    andarHastaObjeto = seguirScriptEnganche = 0;
    posturaEnganche = 0;
    velocidadEnganche = 0;
    RefSegura::Reset(&habitaculo);
    ticksHabitaculoPedidos = ticksHabitaculo = 0;
    posLevantarse = PosMundo{};
    RefSegura::Reset(&ventanaAsomado);
    ticksCostumbrista = ticksAnimCostumbrista = repeticionesCostumbrista = repeticionesCostumbrista2 = 0;
    seguidorRuta.reset();
    nodoInvasion = PasoMapa{};
    RefSegura::Reset(&obstaculoInvasion);
    RefSegura::Reset(&alambradaScript);
    cortandoAlambrada = nodoSinSalida = 0;
    ticksCorte = ticksEsperaInvasion = 0;
    tipoInvasion = faseInvasion = modoInvasionPendiente = 0;
}

// Builds the components and reads the settings; a null node is accepted and leaves the defaults.
// It returns 1 when a value cannot be used and 0 at the end. The entity is not needed yet: Attach
// connects the components to it and to each other. The old components are released before Limpia
// wipes the fields.
int ComporAlemanScript::LoadDescripcion(NodoMsb* p) {
    Libera();
    Limpia();
    Compor::Init(p);

    vigilador = Nuevo<Vigilador>();
    if (vigilador) vigilador->Init(p ? p->FindTag("VIGILADOR") : nullptr);
    disparador = Nuevo<Disparador>();
    if (disparador) disparador->Init(p ? p->FindTag("DISPARADOR") : nullptr);
    muerte = Nuevo<Muerte>();
    if (muerte) muerte->Init(p ? p->FindTag("MUERTE") : nullptr, true);

    // Sets or clears one flag from a yes/no key, inverted on request. QUEDARSE_EN_EL_SITIO is
    // inverted: absent, it reads false, which differs from true, so FL_PUEDE_SALIR is set; given
    // as true, the flag is cleared and he stays in his place.
    auto flag = [&](const char* clave, bool porDefecto, uint32_t bit, bool invertido) {
        const bool v = p ? p->GetBoolTag(clave, porDefecto) : porDefecto;
        if (v != invertido)
            flags |= bit;
        else
            flags &= ~bit;
    };
    flag("QUEDARSE_EN_EL_SITIO", false, FL_PUEDE_SALIR, true);
    flag("PUEDE_VOLVER_A_RUTA", true, FL_PUEDE_VOLVER_A_RUTA, false);
    flag("NO_ESCANEAR", false, FL_NO_ESCANEAR, false);
    escuchaSonidos = p && p->GetBoolTag("NO_ESCUCHA_SONIDOS", false) ? 0 : 1;
    // The flag is what lasts. There may be no entity attached while the description is read, so
    // Attach applies the ghost state again from FL_FANTASMA.
    if (p && p->GetBoolTag("EMPIEZA_FANTASMA", false)) {
        flags |= FL_FANTASMA;
        if (bicho) bicho->SetFantasma(1);
    }
    if (p) p->GetCadenaTag("ANIMACION", animacion, kLargoTexto, "");

    reproductorAnim = Nuevo<ReproductorAnim>();
    if (reproductorAnim) reproductorAnim->Init();
    sentidos = Nuevo<Sentidos>();
    if (sentidos) sentidos->Init();
    gestorMovimiento = Nuevo<GestorMovimiento>();
    if (gestorMovimiento) gestorMovimiento->Init(p ? p->FindTag("GESTOR_MOVIMIENTO") : nullptr);

    invasion = 0;
    // The presence of the tag is enough to make him an invader; its starting node may be missing.
    if (NodoMsb* inv = p ? p->FindTag("INVASION") : nullptr) {
        invasion = 1;
        inv->GetCadenaTag("NODO_INICIAL", nodoInicial, kLargoTexto, "");
    }
    if (p) {
        p->GetCadenaTag("POS_PREDEF_INICIAL", posPredefInicial, kLargoTexto, "");
        char postura[kLargoTexto] = {};
        p->GetCadenaTag("POSTURA_INICIAL", postura, kLargoTexto, "");
        // An absent posture means 0, while a text that names no known posture comes back negative
        // and stops the reading.
        posturaInicial = postura[0] ? GetEstadoLogico(postura) : 0;
        if (posturaInicial < 0) {
            std::fprintf(stderr, "kstv2: soldier: POSTURA_INICIAL \"%s\" names no posture\n", postura);
            return 1;
        }
    }

    if (NodoMsb* lista = p ? p->FindTag("EVENTOS_RUTA") : nullptr) {
        const int32_t n = lista->GetNumElementos();
        if (n > kMaxEventosRuta)
            std::fprintf(stderr, "kstv2: soldier: EVENTOS_RUTA keeps the first %d of %d codes\n", kMaxEventosRuta, n);
        // The count is held between 0 and kMaxEventosRuta, so a longer list keeps its first codes.
        // An element that cannot be fetched keeps its place with code 0, and the later ones keep
        // their index.
        numEventosRuta = n < 0 ? 0 : (n > kMaxEventosRuta ? kMaxEventosRuta : n);
        eventosRuta.assign(size_t(numEventosRuta), 0);
        for (int32_t i = 0; i < numEventosRuta; i++) {
            char texto[10] = {};
            if (NodoMsb* e = lista->GetElemento(i)) e->CopyCadena(texto, sizeof(texto));
            eventosRuta[size_t(i)] = CodigoEventoRuta(texto);
        }
    }

    if (p) {
        soyBuzo = p->GetBoolTag("SOY_BUZO", false) ? 1 : 0;
        const int32_t granadas = p->GetIntTag("NUM_GRANADAS", 0);
        if (granadas < 0) {
            std::fprintf(stderr, "kstv2: soldier: NUM_GRANADAS %d is below 0\n", int(granadas));
            return 1;
        }
        if (granadas) numGranadas = granadas;
        struct Rol {
            const char* clave;
            int32_t rol;
        };
        static const Rol kRoles[] = {{"SOY_FRANCOTIRADOR", ROL_FRANCOTIRADOR},
                                     {"SOY_VIGIA", ROL_VIGIA},
                                     {"SOY_ARTILLERO", ROL_ARTILLERO},
                                     {"SOY_TORTURADOR", ROL_TORTURADOR},
                                     {"SOY_CONDUCTOR_ARMA_ESTATICA", ROL_CONDUCTOR_ARMA_ESTATICA},
                                     {"SOY_UN_DORMILON", ROL_DORMILON}};
        // One role at most: the search stops at the first key that is true, so the order of the
        // table decides. With both SOY_VIGIA and SOY_UN_DORMILON set, he is a lookout.
        for (const Rol& r : kRoles)
            if (p->GetBoolTag(r.clave, false)) {
                rol = r.rol;
                break;
            }
        if (rol == ROL_VIGIA) {
            p->GetCadenaTag("ARTILLERO", tokenArtillero, kLargoTexto, "");
            p->GetCadenaTag("ZONA_DISPARO_CANON", zonaDisparoCanon, kLargoTexto, "");
        } else if (rol == ROL_TORTURADOR) {
            p->GetCadenaTag("TORTURADO", tokenTorturado, kLargoTexto, "");
        }
    }

    datosVista = Nuevo<DatosVistaVigilador>();
    // A copy of the vigilador's normal view, taken now that its description has been read.
    if (datosVista && vigilador) vigilador->GetDatosVistaCopia(*datosVista);

    // Lookouts, snipers and divers get a second set of view settings. The angle limits accept 359
    // and refuse 360, which AnguloBinario would turn into 0. The two float tests are written as a
    // negated range, so a value that is not a number is refused as well.
    if (rol == ROL_VIGIA || rol == ROL_FRANCOTIRADOR || soyBuzo) {
        // The special view's angles are binary angles, under a turn; its length is not negative.
        const int32_t grados = p ? p->GetIntTag("VISTA_ESPECIAL_ANG_DEG", 15) : 15;
        const int32_t distancia = p ? p->GetIntTag("VISTA_ESPECIAL_DISTANCIA", 1000) : 1000;
        const float barrido = p ? p->GetFloatTag("VISTA_ESPECIAL_ANG_DEG_BARRIDO", 45.0f) : 45.0f;
        const float velocidad = p ? p->GetFloatTag("VISTA_ESPECIAL_ANG_DEG_VELOCIDAD_BARRIDO", 45.0f) : 45.0f;
        if (grados < 0 || grados >= kGradosVuelta) return FueraDeRango("VISTA_ESPECIAL_ANG_DEG", double(grados));
        if (distancia < 0) return FueraDeRango("VISTA_ESPECIAL_DISTANCIA", double(distancia));
        if (!(barrido >= 0.0f && barrido < float(kGradosVuelta)))
            return FueraDeRango("VISTA_ESPECIAL_ANG_DEG_BARRIDO", double(barrido));
        if (!(velocidad >= 0.0f && velocidad < float(kGradosVuelta)))
            return FueraDeRango("VISTA_ESPECIAL_ANG_DEG_VELOCIDAD_BARRIDO", double(velocidad));
        datosVistaEspecial = Nuevo<DatosVistaVigilador>();
        if (datosVistaEspecial) {
            DatosVistaVigilador& d = *datosVistaEspecial;
            d.modoNormal = d.modoA = d.modoB = 0;
            const uint32_t amplitud = AnguloBinario(grados);
            // The short, normal and long ranges get the same angle and the same length, so the
            // special view does not change from one to another. The default of 15 degrees becomes
            // 178956970.
            d.amplCorta = d.amplNormal = d.amplLarga = amplitud;
            const float largo = float(distancia);
            d.longCorta = d.longNormal = d.longLarga = largo;
            d.maxBarrido = AnguloBinario(barrido);
            d.pasoBarrido = AnguloBinario(velocidad);
        }
    }

    LeeParametrosGlobales();

    if (p) {
        tengoLinterna = p->GetBoolTag("TENGO_LINTERNA", false) ? 1 : 0;
        char foco[kLargoTexto] = {};
        p->GetCadenaTag("TOKEN_FOCO_ASOCIADO", foco, kLargoTexto, "");
        if (foco[0]) {
            std::snprintf(tokenFocoAsociado, sizeof(tokenFocoAsociado), "%s", foco);
            tieneFocoAsociado = 1;
        }
        noMirarAlPerro = p->GetBoolTag("NO_MIRAR_AL_PERRO", false) ? 1 : 0;
        p->GetCadenaTag("TOOLTIP", tooltip, kLargoTexto, "");
    }

    // The first ticks after loading go to ActualizaInicio, through the mode switch in
    // ActualizaImpactoYModo.
    modo = MSA_INICIO;
    activo = 1;
    estado = EstadoSoldado{};
    return 0;
}

// Copies the shared parameters into this soldier, in the exact order of g_parametros. The values
// are taken once while loading, so a later change to the table does not reach a soldier who
// already exists.
void ComporAlemanScript::LeeParametrosGlobales() {
    ParametroSoldado* q = g_parametros;
    int32_t* enteros[] = {&tiempoSenuelo,      &tiempoTabaco,        &tiempoCadaver,    &tiempoAtontadoFacil,
                          &tiempoAtontado,     &tiempoEmpujado,      &tiempoGolpePared, &tiempoEsperaGmovFallado,
                          &tiempoEnTrampaFoso, &tiempoApuntandoFijo, &ticksCalma,       &ticksEntreGolpesJaimito};
    for (int32_t* e : enteros) *e = ValorInt(*q++);
    distLanzamientoGrupo = ValorFloat(*q++);
    distLanzamientoVentana = ValorFloat(*q++);
    const float golpe = ValorFloat(*q++);
    // Stored squared, ready to be compared with squared distances: 50 becomes 2500.
    distGolpeJaimito2 = golpe * golpe;

    const int32_t dificultad = GetEstadoPartida().dificultad;
    // Difficulty 1 doubles the time the alert lasts, so 500 ticks become 1000. Difficulty 2 sets
    // -1, a value ActualizaTemporizadores does not count down, so the alert does not wear off
    // there by time.
    if (dificultad == 1)
        ticksCalma *= 2;
    else if (dificultad == 2)
        ticksCalma = -1;
}

// Hands the entity a pointer to this object's own datosTipo. The pointer holds only while this
// object lives, so Detach and the destructor take it back, and PostCargaPartida has to set it
// again after a load.
void ComporAlemanScript::PublicaTipo() {
    if (!bicho) return;
    bicho->tipo = TPB_SOLDADO;
    bicho->datosTipo = &datosTipo;
}

// Binds the behaviour to its entity: weapon first, then the components, the uniform, the language
// and the starting place. It returns 1 if the base refuses the entity or there is none. Much of
// what it sets depends on datosArma, which is looked up by the weapon name in animacion.
int ComporAlemanScript::Attach(Bicho* b) {
    if (Compor::SetBicho(b) || !b) return 1;
    const bool conDatos = DatosArma::FindPorNombre(datosArma, animacion);

    int32_t tipoArmaPropia = 0;
    bool dada = false;
    // With virtual weapons no item is created; the weapon type is worked out from the name and
    // passed to the disparador. In that case dada stays false, so neither armaInicial nor the
    // grenadier bit is set below.
    if (g_ParametrosGlobales && g_ParametrosGlobales->armaVirtual) {
        tipoArmaPropia = GetNombreArmaBando(b, animacion);
    } else {
        bool tiene = false;
        dada = !DaArmaABicho(b, animacion, &tiene);
        if (!dada) {
            // Remembered so that ActualizaTemporizadores does not mark him as disarmed for lacking
            // a weapon he was not given.
            flags |= FL_SIN_ARMA_INICIAL;
        } else if ((b->HasContenidoTipo(TPB_RIFLE_FRANCO) || b->HasContenidoTipo(kTipoGranadaGranadero)) &&
                   !b->HasContenidoTipo(TPB_PISTOLA)) {
            DaArmaInventario(b, 2, datosArma.japones != 0, nullptr, 0);
        }
    }
    if (disparador) disparador->SetBicho(b, animacion, tipoArmaPropia);
    if (dada) {
        // Read back from the disparador after it has taken the entity. It is later the measure of
        // being disarmed: losing this weapon sets the mark, whatever else he carries.
        armaInicial = disparador ? disparador->GetTipoArma() : 0;
        if (numGranadas) b->flagsEstado |= kBichoGranadero;
    }

    if (sentidos) sentidos->SetBicho(b);
    if (gestorMovimiento) gestorMovimiento->SetBicho(b);
    if (vigilador) {
        vigilador->SetBicho(b);
        // The vigilador and muerte work through the same gestorMovimiento as the behaviour. A
        // component that is replaced has to be connected again in the same way.
        vigilador->SetGestorMovimiento(gestorMovimiento.get());
    }
    if (muerte) {
        muerte->SetBicho(b);
        muerte->SetGestorMovimiento(gestorMovimiento.get());
    }
    // Sight mode 0 is the starting point. A uniform of kind 3 created below raises it to 1, and
    // the ss mark, handled later, overrides both with 2, so the order of these calls decides the
    // result.
    if (sentidos) sentidos->SetModoVista(0);

    if (!b->HasContenidoTipo(TPB_TRAJEGENERICO) && !(g_ParametrosGlobales && g_ParametrosGlobales->uniformeVirtual)) {
        char uniforme[kLargoTexto] = {};
        if (GetNombreUniformeArma(uniforme, sizeof(uniforme), animacion) && CreaItemPortado(b, uniforme, "U_", 77) &&
            datosArma.uniforme == 3 && sentidos)
            sentidos->SetModoVista(1);
    }

    // Set before the weapon data is looked at, so a soldier without data still has a language.
    // With data exactly one of the two marks ends up set.
    b->hablaAL = 1;
    if (conDatos) {
        b->hablaAL = datosArma.japones ? 0 : 1;
        b->hablaJP = datosArma.japones ? 1 : 0;
        if (datosArma.ss) {
            if (sentidos) sentidos->SetModoVista(2);
            b->flagsVisibilidad |= 0x1;
        }
        sinVozDeImpacto = datosArma.sinVozDeImpacto;
        b->rango = datosArma.rango;
    }

    posInicial = PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono};
    anguloInicial = b->angulo;
    if (reproductorAnim) reproductorAnim->SetBicho(b);

    // Loads the sounds of one language only, so it has to come after hablaJP has been decided.
    for (const char* s : b->hablaJP ? kSonidosJapo : kSonidosAleman) PrecargaSonido(int32_t(CodigoEventoRuta(s)));

    // Seeded from his name token, and before the first number is drawn for the idle event below.
    aleatorio.SetSemillaNombre(b->GetNombreToken());
    PublicaTipo();
    if (gestorMovimiento) gestorMovimiento->SetDisparador(disparador.get());
    if (rol == ROL_FRANCOTIRADOR) b->flagsEstado |= kBichoFrancotirador;
    if (flags & FL_FANTASMA) b->SetFantasma(1);
    ticksEventoOcioso = kTicksEventoOcioso + aleatorio.Next() % 401;

    estado.armaActual = disparador ? disparador->GetTipoArma() : 0;
    if (rol == ROL_FRANCOTIRADOR && disparador && disparador->TieneArma(8)) estado.armaActual = 8;
    // Bit 0x1 says he may leave his place and 0x2 that he has a weapon, so an armed soldier free
    // to move shows 3. The copy in datosTipo is what the entity's pointer leads to;
    // ActualizaTemporizadores renews both on each tick.
    estado.bitsEstado = (PuedeSalirDelSitio() ? 0x1u : 0u) | (estado.armaActual ? 0x2u : 0u);
    datosTipo.palabras[0] = int32_t(estado.bitsEstado);
    datosTipo.palabras[1] = estado.armaActual;

    // The tests are not exclusive and the last match wins: a soldier carrying both a rifle and a
    // machine gun gets 1, and a harpoon overrides the rest. Mensaje compares this code with
    // CodigoArmaLarga, so the two must give the same numbers.
    armaLarga = 0;
    if (b->HasContenidoTipo(TPB_RIFLE)) armaLarga = 7;
    if (b->HasContenidoTipo(TPB_RIFLE_FRANCO)) armaLarga = 8;
    if (b->HasContenidoTipo(TPB_METRALLETA)) armaLarga = 1;
    if (b->HasContenidoTipo(TPB_ARPON)) armaLarga = 11;
    armaCorta = b->HasContenidoTipo(TPB_PISTOLA) ? 2 : 0;
    return 0;
}

// Frees the components from the entity before the base lets go of it. Compor::QuitaBicho comes
// last because the lines above still use bicho.
void ComporAlemanScript::Detach() {
    if (script) script->ResetCreatura();
    if (muerte) muerte->QuitaBicho();
    if (vigilador) {
        vigilador->ClearBicho();
        vigilador->ClearGestorMovimiento();
    }
    if (gestorMovimiento) gestorMovimiento->ClearBicho();
    if (sentidos) sentidos->ClearBicho();
    if (reproductorAnim) reproductorAnim->ClearBicho();
    if (disparador) disparador->SetBicho(nullptr, "", 0);
    if (bicho && bicho->datosTipo == &datosTipo) bicho->datosTipo = nullptr;
    Compor::QuitaBicho();
}

void ComporAlemanScript::PostCargaPartida() {
    // The entity's pointer to datosTipo is an address in memory, so it is set afresh after a load.
    PublicaTipo();
    // The flashlight's light was saved with the world's, under his token.
    linterna = tengoLinterna && bicho && g_Mundo ? g_Mundo->FindLuz(bicho->GetNombreToken()) : nullptr;
    if (script && bicho) script->SetYo(bicho);
    // A body being carried follows its carrier's animator again.
    if (bicho && cadaverLlevado) bicho->SetAnimadorEnlace(GetObjetivo<Bicho>(portadorCadaver));
}

void ComporAlemanScript::PostInit() {
    if (!bicho) return;
    // An explicit tooltip wins; without one the help code is the index of his weapon.
    if (tooltip[0])
        bicho->codigoAyuda = CodigoEventoRuta(tooltip);
    else if (animacion[0])
        bicho->codigoAyuda = GetIndiceArma(animacion);
}

// A forced alert overrides the description's order to stay in his place, without changing the flag
// that holds it.
bool ComporAlemanScript::PuedeSalirDelSitio() const { return forzarAlerta || (flags & FL_PUEDE_SALIR); }

// Offers each event to one handler after another: weapons and items first, then MensajeDistraccion
// and MensajeSoldado, then the cases here, and the base for what is left. An event claimed by one
// does not reach the next. The parameter's real type depends on the event, so the casts below hold
// only for the event they stand under.
void ComporAlemanScript::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento >= 150 && evento <= 152) {
        Bicho* objeto = reinterpret_cast<Bicho*>(parametro);
        // A plain uniform taken off him undresses him; his long weapon shows in his hands or not.
        if (evento == 150 && objeto && objeto->tipo == TPB_TRAJEGENERICO) return Desnuda();
        if (objeto && bicho && evento != 152 && armaLarga && CodigoArmaLarga(objeto->tipo) == armaLarga) {
            if (evento == 150)
                bicho->HideParteCompor();
            else
                bicho->ShowParteCompor();
        }
        if (disparador) disparador->HandleMensaje(evento, reinterpret_cast<Bicho*>(parametro));
        // The weapon is not chosen here but in the next ActualizaTemporizadores, so several items
        // changing hands within a tick lead to a single choice.
        revisarArmas = 1;
        return;
    }
    if (MensajeDistraccion(evento, parametro) || MensajeSoldado(evento, parametro)) return;
    switch (evento) {
        case kMsjImpacto:
            if (parametro) MensajeGolpe(*reinterpret_cast<const MensajeImpacto*>(parametro));
            return;
        // His idle event's drink and smoke reach his own senses as stimuli.
        case kEventoBeber:
        case kEventoFumar:
            if (sentidos) sentidos->HandleMensaje(evento, parametro);
            return;
        // A telephone calls him, unless he is dead, out of action or already on a call; the call ends
        // or sends him somewhere.
        case ComporTelefono::kMsgVeAContestar:
            if (modo != MSA_MUERTO && !(flags & (FL_FUERA_DE_ACCION | FL_LLAMADA_EN_CURSO)) && sentidos)
                sentidos->HandleMensaje(evento, parametro);
            return;
        // A child's report, unless he is dead or out.
        case ComporNino::kMensajeAviso:
            if (bicho && !(bicho->flagsEstado & kBichoMuertoOFuera) && sentidos)
                sentidos->HandleMensaje(evento, parametro);
            return;
        case ComporTelefono::kMsgLlamadaTerminada:
            flags &= ~(FL_LLAMADA_EN_CURSO | FL_IR_TRAS_LLAMADA);
            posTrasLlamada = PosMundo{};
            return;
        case ComporTelefono::kMsgVeAPosicion:
            // Accepted only while a call is running. The position is copied, so the sender's does
            // not have to outlive the message.
            if ((flags & FL_LLAMADA_EN_CURSO) && parametro) {
                flags |= FL_IR_TRAS_LLAMADA;
                posTrasLlamada = *reinterpret_cast<const PosMundo*>(parametro);
            }
            return;
        // A touch reaches his senses from in front of him, or from the enemy he pursues unless that
        // one was named for the look test.
        case kMsjContacto: {
            Bicho* otro = reinterpret_cast<Bicho*>(parametro);
            if (!bicho || (bicho->flagsEstado & kBichoAbatido) || SoldadoFueraDeAccion() || !sentidos) return;
            // The enemy he pursues is felt even from behind, unless message 98 has named that
            // enemy; then, as for anybody else, the touch has to pass the position test.
            const bool perseguido =
                otro && otro == GetObjetivo<Bicho>(contadoC) && otro != GetObjetivo<Bicho>(bichoConPruebaVision);
            if (perseguido || TestPosicionVision(otro, bicho)) sentidos->HandleMensaje(evento, parametro);
            return;
        }
        case kMsjPruebaVision: RefSegura::Set(&bichoConPruebaVision, reinterpret_cast<Bicho*>(parametro)); return;
        case kMsjSinPruebaVision: RefSegura::Reset(&bichoConPruebaVision); return;
        case kMsjAtonta:
            // A knocked-out soldier may be knocked out again; nobody else out of action.
            if (!(flags & FL_FUERA_DE_ACCION & ~FL_ATONTADO)) Atonta(int32_t(parametro));
            return;
        case kMsjEmpuja:
            if (flags & FL_FUERA_DE_ACCION & ~FL_EMPUJADO) return;
            if (disparador) disparador->SetCiego(false);
            Atonta(tiempoEmpujado);
            // Atonta may leave him in another mode, so the push is recorded only if he really
            // ended up stunned.
            if (modo == MSA_ATONTADO) flags |= FL_EMPUJADO;
            return;
        case kMsjAtontaSiempre: Atonta(int32_t(parametro)); return;
        // A lookout's order to fire goes on to the weapon he rides, unless he is sighting from a post,
        // dead or out of action.
        case kMsjDisparaArmaMontada:
            if (!(modo == MSA_ACCION && accion == kAccionAvistarPuesto) && modo != MSA_MUERTO &&
                !SoldadoFueraDeAccion())
                if (Bicho* arma = ObjetoUsado()) arma->NotifyEvento(evento, parametro);
            return;
        case kMsjAta:
            // Only a soldier who is stunned or has tripped can be tied; in other modes the message
            // has no effect.
            if (modo == MSA_ATONTADO || modo == MSA_TROPEZADO) Ata();
            return;
        case kMsjCorreAPos:
            if (parametro && !EnVehiculo(bicho) && !SoldadoFueraDeAccion())
                CorreAPos(*reinterpret_cast<const PosMundo*>(parametro));
            return;
        case kMsjCable:
        case kMsjCable2: Tropieza(); return;
        case GrupoScript::kEventoLanzaScript:
            if (parametro) LanzaScript(*reinterpret_cast<PeticionScript*>(parametro));
            return;
        case GrupoScript::kEventoParaScript: ParaScript(); return;
        case ListaMiembros::kEventoEstadoScript:
            // The parameter is the address of the asker's pointer, which is made to point at this
            // object's pasoScript. It is a live view of the script step, not a copy, and lasts as
            // long as this object.
            if (parametro) *reinterpret_cast<ResultadoScript**>(parametro) = &pasoScript;
            return;
        default: break;
    }
    Compor::Mensaje(evento, parametro);
}

// Runs at the start of each tick, even for a ghost, and so before the senses and the mode. It
// renews the published state, counts down the timers and carries out work that was put off: the
// weapon choice and the pending stun.
void ComporAlemanScript::ActualizaTemporizadores() {
    estado.armaActual = disparador ? disparador->GetTipoArma() : 0;
    if (rol == ROL_FRANCOTIRADOR && disparador && disparador->TieneArma(8)) estado.armaActual = 8;
    estado.bitsEstado = (PuedeSalirDelSitio() ? 0x1u : 0u) | (estado.armaActual ? 0x2u : 0u);
    datosTipo.palabras[0] = int32_t(estado.bitsEstado);
    datosTipo.palabras[1] = estado.armaActual;

    // The record of a coming explosion lasts its ticks; below 0 it goes as well.
    if (idEventoMundo != -1) {
        if (ticksEventoMundo > 0) ticksEventoMundo--;
        if (ticksEventoMundo <= 0) QuitaEventoMundo();
    }
    if (ticksVistaEspecial != -1) {
        if (ticksVistaEspecial > 0) ticksVistaEspecial--;
        // The temporary special view changed no settings: its end leaves them as they are.
        if (ticksVistaEspecial == 0) {
            vistaEspecialTemporal = 0;
            ticksVistaEspecial = -1;
        }
    }
    if (ticksRuta > 0 && --ticksRuta == 0) {
        // Down long enough after being shot at: he walks upright again, and stands up when invading.
        ticksRuta = -1;
        if (modo == MSA_INVASION) EntraFaseLevantarse();
    }
    if (ticksSinImpacto > 0) ticksSinImpacto--;

    if (revisarArmas) {
        // He counts as disarmed when no weapon can be selected or when his initial one is gone,
        // even if another is at hand. Recovering the initial weapon clears the mark.
        const bool ok = disparador && disparador->SelectMejorArma();
        if (bicho) {
            if (ok && disparador->TieneArma(armaInicial))
                bicho->flagsEstado &= ~kBichoDesarmado;
            else if (!(flags & FL_SIN_ARMA_INICIAL))
                bicho->flagsEstado |= kBichoDesarmado;
        }
        revisarArmas = 0;
    }

    // 0 means no alert is running and -1 one without an end; neither is counted. Invading and the
    // actions in AccionMantieneAlerta hold the count where it is, so it goes on from there
    // afterwards.
    if (ticksAlerta != 0 && ticksAlerta != -1 && modo != MSA_INVASION &&
        !(modo == MSA_ACCION && AccionMantieneAlerta(accion))) {
        if (--ticksAlerta == 0) {
            // Undoes the three marks that Update sets together: the field, the senses' option and
            // the entity's march bit. They have to stay in step.
            alertado = 0;
            if (sentidos) sentidos->opciones &= ~kSentidosAlertado;
            if (bicho) bicho->flagsMarcha &= ~kMarchaAlertado;
        }
    }

    if (bicho && (bicho->flagsEstado & kBichoAvisoPendiente) && !(flags & FL_FUERA_DE_ACCION))
        bicho->flagsEstado &= ~kBichoAvisoPendiente;

    // The entity's state word (its physical state), not the motor's order status.
    if (bicho && EstadoOcioso(int32_t(bicho->tipoMotor))) {
        if (ticksEventoOcioso > 0) ticksEventoOcioso--;
        if (ticksEventoOcioso == 0) {
            // Set again whether or not he has anything to drink or smoke, so the next try comes
            // after a full interval. The random part, a remainder of 401, spreads the events of
            // different soldiers.
            ticksEventoOcioso = kTicksEventoOcioso + aleatorio.Next() % 401;
            // The mark lasts for one drink and prefers the drugged bottle, falling back on an
            // ordinary one. Tobacco is looked for only when the mark is not set.
            if (flags & FL_BEBIDA_NARCOTIZADA) {
                flags &= ~FL_BEBIDA_NARCOTIZADA;
                Bicho* bebida = bicho->FindContenidoTipo(kTipoBotellaNarcotizada);
                if (!bebida) bebida = bicho->FindContenidoTipo(kTipoBotella);
                if (bebida) bicho->NotifyEvento(kEventoBeber, reinterpret_cast<intptr_t>(bebida));
            } else if (Bicho* propio = bicho->FindContenidoTipo(TPB_TABACO)) {
                bicho->NotifyEvento(kEventoFumar, reinterpret_cast<intptr_t>(propio));
            }
        }
    }
    // The world owns the light, so it is asked to remove it and the pointer is dropped in the same
    // step. ActualizaLinterna does not create another while FL_INCAPACITADO is set.
    if (linterna && (flags & FL_INCAPACITADO)) {
        linterna->Enciende(0);
        if (g_Mundo) g_Mundo->QuitaLuz(linterna);
        linterna = nullptr;
    }
    // The pending bit is cleared before Atonta is called, so the stun happens once, and
    // FL_NARCOTIZADO is already set when it starts.
    if (flags & FL_ATONTAR_PENDIENTE) {
        flags = (flags & ~FL_ATONTAR_PENDIENTE) | FL_NARCOTIZADO;
        Atonta(1);
    }
}

// Moves the flashlight and its target each tick with a slow sway made of several cosines. The
// light is created on first use under the soldier's token, the name by which PostCargaPartida
// finds it again after a load.
void ComporAlemanScript::ActualizaLinterna() {
    if ((flags & FL_INCAPACITADO) || !bicho || !g_Mundo) return;
    if (!linterna) {
        linterna = g_Mundo->CreaLuz(bicho->GetNombreToken(), 1);
        if (!linterna) return;
        linterna->Coloca(bicho->escenario, bicho->pos, bicho->pos, kRadioLinterna);
        linterna->Enciende(1);
    }
    const float pos[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] + kAlturaLinterna};
    linterna->SetPosicion(pos);
    faseLinterna += 0.1f;
    const double p = faseLinterna;
    // The three swings add up to at most 6.8 degrees, so the angle stays between -36.8 and -23.2.
    // It cannot reach 0, where the tangent would make the next division break down.
    const double grados =
        -30.0 + 4.0 * std::cos(0.8 * p) + 2.0 * std::cos(0.3 * p + 0.628318) + 0.8 * std::cos(3.6 * p + 0.4487986);
    // The tangent is negative over that whole range, so the reach is positive: at -30 degrees it
    // is about 121 units ahead of him, more when the angle is flatter.
    const double alcance = -70.0 / std::tan(grados * kPiLinterna / 180.0);
    const double desvio = 6.0 * std::cos(0.9 * p + 0.5235984) + 7.0 * std::cos(0.7 * p);
    // The deviation is at most 13 degrees to either side. It is converted as a signed number
    // first, because it may be negative, and the unsigned sum then wraps round the full turn.
    const uint32_t rumbo = bicho->angulo + uint32_t(int32_t(desvio * 2147483648.0 / 180.0));
    const double r = double(rumbo) * kPiLinterna / 2147483648.0;
    const float obj[3] = {float(bicho->pos[0] + alcance * std::cos(r)), float(bicho->pos[1] + alcance * std::sin(r)),
                          bicho->pos[2]};
    linterna->SetObjetivo(obj);
}

// One tick of the soldier. The timers come first, then the senses, then the mode, which can react
// to what was sensed in this same tick, and last the components, which carry out the orders the
// mode has just given. A change in this order shifts reactions by a tick.
void ComporAlemanScript::Update() {
    cadenaScript = 0;
    ActualizaTemporizadores();
    if (ticksEspera != -1 && ticksEspera > 0 && --ticksEspera == 0) QuitaApuntado();
    // A ghost has its timers run and nothing more: no senses, no mode and no movement.
    if (flags & FL_FANTASMA) return;

    if (bicho) {
        // Whether he is in the water, a one-tick state bit renewed every tick.
        if (bicho->motor && bicho->motor->GetMarcaAnimador())
            bicho->flagsEstado |= kBichoEnAgua;
        else
            bicho->flagsEstado &= ~kBichoEnAgua;
    }
    if (bicho && disparador) {
        // The disparador is updated further down, so this bit shows the state it reached on the
        // previous tick.
        const int32_t e = disparador->GetEstado();
        if (e == Disparador::DISP_DISPARANDO || e == Disparador::DISP_BAJANDO || e == Disparador::DISP_LEVANTANDO)
            bicho->flagsEstado |= kBichoApuntando;
        else
            bicho->flagsEstado &= ~kBichoApuntando;
    }

    if (sentidos) {
        sentidos->Update();
        // Only a kind that skips the easy-mode wait alerts him: a plain sighting lets him wait first.
        if (sentidos->sinEspera || latchAlerta) {
            // A new alert starts the full count again, so the alert wears off only after
            // ticksCalma counted ticks without another. The marks are the ones
            // ActualizaTemporizadores clears.
            alertado = 1;
            ticksAlerta = ticksCalma;
            sentidos->opciones |= kSentidosAlertado;
            if (bicho) bicho->flagsMarcha |= kMarchaAlertado;
        }
    }

    ActualizaImpactoYModo();
    if (tengoLinterna) ActualizaLinterna();

    // Freezing stops the components only. The timers, the senses and the mode have already run by
    // this point and keep running on the following ticks.
    if (!(flags & FL_CONGELADO)) {
        if (vigilador) vigilador->Update();
        if (muerte) muerte->Update();
        if (reproductorAnim) reproductorAnim->Update();
        if (disparador) {
            const int32_t e = disparador->GetEstado();
            // A dead soldier's weapon is stopped if it was firing, being lowered or being raised.
            if (modo == MSA_MUERTO &&
                (e == Disparador::DISP_DISPARANDO || e == Disparador::DISP_BAJANDO || e == Disparador::DISP_LEVANTANDO))
                disparador->Cancelar();
            // While he is reacting to a hit the weapon stands still; the other components go on.
            if (!(flags & FL_IMPACTO)) disparador->Update();
        }
        if (gestorMovimiento) gestorMovimiento->Update();
    }
    ActualizaIndicador();
}

// A hit takes the tick for itself. The mode is not touched meanwhile, so its own counts stop as
// well and go on from the same value once FL_IMPACTO is gone.
void ComporAlemanScript::ActualizaImpactoYModo() {
    if (flags & FL_IMPACTO) {
        ActualizaImpacto();
        return;
    }
    switch (modo) {
        case MSA_INICIO: ActualizaInicio(); break;
        case MSA_ACCION: ActualizaAccion(); break;
        case MSA_SCRIPT: ActualizaInstruccion(); break;
        case MSA_POR_DEFECTO: ActualizaPorDefecto(); break;
        case MSA_ESPERA_ARMA:
            // A change that had to wait for the weapon, such as the ones the Inicia methods leave
            // in modoPendiente and accionPendiente, goes ahead once the weapon is fully lowered.
            if (disparador && disparador->GetEstado() == Disparador::DISP_BAJADO) EjecutaCambioPendiente();
            break;
        case MSA_ATONTADO: ActualizaAtontado(); break;
        case MSA_TROPEZADO: ActualizaTropiezo(); break;
        case MSA_ATADO: ActualizaAtado(); break;
        case MSA_HUYENDO: ActualizaHuida(); break;
        case MSA_GUARDA_ARMA: ActualizaGuardaArma(); break;
        case MSA_CORRIENDO_A_POS:
            if (gestorMovimiento) {
                const int32_t e = gestorMovimiento->GetEstado();
                if (e == 2 || e == 4) AbandonaAccion();
            }
            break;
        case MSA_INMOVIL:
            // Tested before counting: a value of 3 holds him for three ticks and he leaves on the
            // fourth. MSA_BEODO counts in the same way.
            if (ticksModo17 != 0)
                ticksModo17--;
            else
                AbandonaAccion();
            break;
        case MSA_BEODO:
            if (ticksModo18 != 0)
                ticksModo18--;
            else
                AbandonaAccion();
            break;
        case MSA_MUERTO: ActualizaMuerto(); break;
        case MSA_TRAMPA_FOSO: ActualizaTrampaFoso(); break;
        case MSA_INVASION: ActualizaInvasion(); break;
        default: break;
    }
}

void ComporAlemanScript::ActualizaIndicador() {
    if (!bicho) return;
    // Being out of action hides the mark at once, even a fixed one. indicadorVisible keeps
    // SetIndicador(0) from being sent again on each later tick.
    if (bicho->flagsEstado & Bicho::kFueraDeAccion) {
        if (indicadorVisible) bicho->SetIndicador(0);
        indicadorVisible = 0;
        return;
    }
    if (indicadorVisible && !indicadorFijo) {
        // The test comes before the count, so a value of 2 is counted down on two calls and the
        // mark is hidden on the third. A fixed mark skips this block and stays until something
        // else removes it.
        if (ticksIndicador <= 0) {
            indicadorVisible = 0;
            bicho->SetIndicador(0);
        }
        ticksIndicador--;
    }
}
