// The crowd person: its step list and components, the order hand-over, the mode switch, the action
// tick, the teleport order and the movement services of its steps.
#include "Juego/Criaturas/ComporAliadoScript.h"

#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/Armas/ArmaInventario.h"
#include "Juego/Armas/DatosArma.h"
#include "Juego/Criaturas/TablasChusma.h"
#include "Juego/Criaturas/AtencionChusma.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/NombresEstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/AliadosEscenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/Aleatorio.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>

namespace {

// Values of modo. Update branches on them and Serializa accepts 1 to 6 and 8 from a save, so a new
// mode needs a branch there and a wider check on load.
constexpr int32_t kModoAccionChusma = 4;
constexpr int32_t kModoMuertoChusma = 5;
// A class name of ACCIONES, terminated within its 40 bytes.
constexpr int32_t kLargoClaseAS = 41;
// The smallest saved step: its kind and its active byte.
constexpr int64_t kMinBytesPasoAS = 5;
// Highest step kind a save may name. SerializaPasos refuses kinds outside 1 to 9, so a step kind
// added above 9 could be written but not read back until this is raised.
constexpr int32_t kMaxTipoPasoAS = 9;
constexpr int32_t kModoInicioChusma = 1;
constexpr int32_t kModoScriptChusma = 2;
constexpr int32_t kModoAutonomoChusma = 3;
constexpr int32_t kModoAtontadoChusma = 6;
constexpr int32_t kModoHuidaChusma = 8;
constexpr int32_t kTipoConInventario = 10;
// The weapon kind whose "fusil" model part shows in hand.
constexpr int32_t kArmaFusilAspecto = 9;
// Death's life state once no life is left.
constexpr int32_t kSinVida = 2;
// Passed as the size limit when texts are read straight into members such as posPredefInicial,
// animInicial and posHuida, so those arrays must hold at least this many characters.
constexpr int32_t kLargoTextoChusma = 32;
// Cleared parts of the saved block: the reserved bytes.
constexpr int kBytesReservados = 9;

// A four-character code: the text's first four characters, the first in the highest byte; 0 empty.
int32_t LeeCodigoChusma(NodoMsb* p, const char* clave) {
    // The zero fill matters for short texts: the loop runs four times once the first character is
    // there, so "AB" becomes 0x41420000, padded with zero bytes on the right. The uint8_t cast
    // keeps a character above 127 from spreading its sign over the bytes already packed.
    char texto[kLargoTextoChusma] = {};
    p->GetCadenaTag(clave, texto, kLargoTextoChusma, "");
    uint32_t codigo = 0;
    for (int i = 0; i < 4 && texto[0]; i++) codigo = (codigo << 8) | uint8_t(texto[i]);
    return int32_t(codigo);
}

// The script result as it lies: the valid byte and three padding bytes, the previous value, the
// current value, the reserved word, and two words for the programs, written 0 (the instance keeps
// its own programs).
void SerializaResultado(PasadaCampos& p, ResultadoScript& r) {
    p.U8(r.valido);
    p.U8s(3);
    p.I32(r.valorAnterior);
    p.I32(r.valorActual);
    p.I32(r.reservado);
    p.I32s(2);
    // Pointers have no meaning in a save, so on load they start null instead of keeping what the
    // record held before.
    if (!p.g) r.programaActual = r.programaAnterior = nullptr;
}
// The entity's scripted bit in its state word.
constexpr uint32_t kBichoGuionizadoChusma = 0x10;
// The entity's state word while it uses a window.
constexpr uint32_t kBichoEnVentanaChusma = 0x80000;

// Places the entity at the point on the polygon, keeping its heading; false when it cannot stand there.
bool ColocaChusma(Bicho* b, const PosMundo& p) {
    if (!b || !p.poligono) return false;
    float destino[3] = {p.x, p.y, p.z};
    PoligonoSuelo* pol = p.poligono;
    // The exact point is tried first. When the polygon does not admit the entity there,
    // AjustaPosicionBicho may change both destino and pol, which is why Teleporta takes those two
    // and not the caller's position and polygon.
    if (!PoligonoSuelo::AdmiteBicho(pol, b, 0, 0)) {
        const float x[3] = {p.x, p.y, p.z};
        if (!PoligonoSuelo::AjustaPosicionBicho(x, p.poligono, b, &pol, destino, 0, 0)) return false;
    }
    return b->Teleporta(destino, b->angulo, b->escenario, pol, 0);
}

} // namespace

ComporAliadoScript::ComporAliadoScript() = default;

ComporAliadoScript::~ComporAliadoScript() {
    // The entity may outlive its behaviour: it must not keep pointing at the record.
    if (bicho && bicho->interfaz == &registroInterfaz) bicho->interfaz = nullptr;
    if (bicho && bicho->personaje == &personaje) bicho->personaje = nullptr;
    // miembroVista lives inside this object and the group was given its address, so it must be
    // withdrawn before the memory goes.
    DejaVistaCompartida();
    LiberaPasos();
    DestroyBase();
}

void ComporAliadoScript::LiberaPasos() {
    // pasoActivo borrows a step from the list, so it is cleared before the steps are destroyed.
    // The steps go back through RegistroAS::Destruye because RegistroAS::Create made them.
    pasoActivo = nullptr;
    AccionScript* p = nullptr;
    while (pasos.PopPrimero(&p)) RegistroAS::Destruye(p);
}

// Leaves the person without steps or components but keeps its plain fields. Libera, a failed Init
// and both the start and the failure of a load use it, so each part is tested for null and it can
// run on a half-built person.
void ComporAliadoScript::LiberaComponentes() {
    LiberaPasos();
    if (muerte) muerte->Release();
    muerte.reset();
    if (atencion) atencion->Libera();
    atencion.reset();
    if (script) script->Destroy();
    script.reset();
    resultadoScript = ResultadoScript();
    if (disparador) disparador->Release();
    disparador.reset();
    if (reproductor) reproductor->Release();
    reproductor.reset();
    if (vigilador) vigilador->Release();
    vigilador.reset();
    if (gestorPropio) gestorPropio->Release();
    // Compared while gestorPropio still holds its address, hence before the reset.
    // gestorMovimiento is a borrowed pointer and is left alone when it refers to some other
    // manager.
    if (gestorMovimiento == gestorPropio.get()) gestorMovimiento = nullptr;
    gestorPropio.reset();
    aleatorio.reset();
}

void ComporAliadoScript::Libera() {
    // The held targets no longer count this person among their attackers.
    for (Objetivo* o : {&objetivoDefensa, &objetivoPuesto, &objetivoAtaque}) SueltaObjetivo(*o);
    DejaVistaCompartida();
    LiberaComponentes();
    ordenPendiente = Orden{};
    Compor::Libera();
}

// Builds the person from its description: old state out, fields to defaults, steps, components,
// then the keys. Returns non-zero when a step or a component fails, after freeing whatever had
// been built; a null description is accepted and gives a person without steps.
int ComporAliadoScript::Init(NodoMsb* parametros) {
    // Has to come before the resets below: DejaVistaCompartida reads kVistaGlobal in estado and
    // also grupoVista to find the group to leave, and the held targets must be given back before
    // they are cleared.
    Libera();
    Compor::Init(parametros);
    estado = 0x1000;
    quiereCombatir = civil = opcionModelo = huidaLocal = 0;
    bitsPropios = 0;
    flagsInterfaz = flagsInterfaz2 = 0;
    llevaBazooka = 0;
    esperaMontar = 0;
    std::fill(std::begin(posHuida), std::end(posHuida), '\0');
    std::fill(std::begin(animInicial), std::end(animInicial), '\0');
    std::fill(std::begin(tipoParametrico), std::end(tipoParametrico), '\0');
    grupoVista = 0;
    miembroVista = MiembroVistaCompartida{};
    std::fill(std::begin(posPredefInicial), std::end(posPredefInicial), '\0');
    continuarScript = sinVuelta = avanzar = 0;
    scriptArrancado = saltarAvance = girarAlFinal = pararAlFinal = 0;
    esperaScript = duracionAnim = flagsEntidad = posturaDestino = 0;
    anguloFinal = flagsAcciones = 0;
    duracionGuardia = esperaDisparo = rafagas = modoGuardia = 0;
    contadorCiclo = esperaAnim = repeticionesA = repeticionesB = 0;
    cicloAnim.reset();
    posObjetivo = PosMundo{};
    bichoApuntado = bichoDestino = nullptr;
    amenazaDefensa = amenazaInvestiga = 1;
    esperaDisparoDefensa = esperaApuntarDefensa = esperaAtaque = esperaBarrido = 0;
    objetivoDefensa.Clear();
    objetivoPuesto.Clear();
    objetivoAtaque.Clear();
    objetivoInvestiga.Clear();
    posDefensa = posInvestiga = posDano = PosMundo{};
    atacante = ignorado = bichoVigilado = nullptr;
    esperaAtado = 0;
    amenazaAtado = 1;
    posAmenazaAtado = PosMundo{};
    presoALiberar.Clear();
    presoLiberando.Clear();
    liberandoPreso = 0;
    contadorAtontado = extraAtontado = faseAtontado = causaAtontado = 0;
    contadorAmenaza = 5;
    // Tuning values from the global parameters. The same fallback serves when there is no
    // parameter object and when the lookup does not find the name: 0 for the two times, the
    // built-in constants for the two speeds.
    tiempoAtontado = g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TIEMPO_ATONTADO", 0) : 0;
    tiempoEmpujado = g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TIEMPO_EMPUJADO", 0) : 0;
    velocidadAndar = g_ParametrosGlobales
                         ? g_ParametrosGlobales->GetParametroFloat("VELOCIDAD_ANDAR_CHUSMA", kVelocidadAndar)
                         : kVelocidadAndar;
    velocidadCorrer = g_ParametrosGlobales
                          ? g_ParametrosGlobales->GetParametroFloat("VELOCIDAD_CORRER_CHUSMA", kVelocidadCorrer)
                          : kVelocidadCorrer;
    tareaScript = faseScript = tareaAuto = faseAuto = tareaAccion = faseAccion = 0;
    tipoPersona = estadoHerido = eventoCuracion = esperaMoribundo = 0;
    interactuable = parapetoAgotado = 0;
    parapeto.Limpia();
    parapeto.impactosSector = 0;
    eventoLiberado = eventoInteractuar = 0;
    flagsSeleccion = 0;
    esperaCurado = -1;
    esperaPuesto = 0;
    posPuesto = PosMundo{};
    // -1 means that no starting posture was given; PrimerTick then uses posture 0.
    posturaInicial = -1;
    // All three start equal, and TareaDeModo gives 0 in this mode, so AvisaCambio has nothing to
    // report until the mode or task really changes.
    modo = modoAnterior = modoAvisado = kModoInicioChusma;
    tareaAvisada = 0;
    ordenPendiente = Orden{};
    int r = parametros ? LeeAcciones(parametros->FindTag("ACCIONES")) : 0;
    // Set before CreaComponentes, which reads this bit to decide which components to leave out.
    if (parametros && parametros->GetIntTag("MINUSVALIDO", 0)) estado |= kMinusvalido;
    if (!r) r = CreaComponentes(parametros);
    LeeClaves(parametros);
    estado |= 0x4000;
    if (r) LiberaComponentes();
    return r;
}

// Returns 1 at the first component that cannot be made and leaves the earlier ones in place; Init
// then frees them. Memory is requested with nothrow, so a failed allocation takes the same path as
// a failed component Init.
int ComporAliadoScript::CreaComponentes(NodoMsb* p) {
    script.reset(new (std::nothrow) InstanciaScript);
    if (!script || script->Recrea()) return 1;
    muerte.reset(new (std::nothrow) Muerte);
    if (!muerte || muerte->Init(p ? p->FindTag("MUERTE") : nullptr, true)) return 1;
    // A handicapped person has no attention, shooter nor watcher.
    const bool minusvalido = estado & kMinusvalido;
    if (!minusvalido) {
        atencion.reset(new (std::nothrow) AtencionChusma);
        if (!atencion || atencion->Init()) return 1;
    }
    // The shooter is optional: without a DISPARADOR node the pointer stays null and creation still
    // succeeds. The other methods therefore test it before use, and InitAspecto decides whether
    // the person can do without one.
    if (NodoMsb* d = p && !minusvalido ? p->FindTag("DISPARADOR") : nullptr) {
        disparador.reset(new (std::nothrow) Disparador);
        if (!disparador || disparador->Init(d)) return 1;
    }
    reproductor.reset(new (std::nothrow) ReproductorAnim);
    if (!reproductor || reproductor->Init()) return 1;
    if (!minusvalido) {
        vigilador.reset(new (std::nothrow) Vigilador);
        if (!vigilador || vigilador->Init(p ? p->FindTag("VIGILADOR") : nullptr)) return 1;
    }
    gestorPropio.reset(new (std::nothrow) GestorMovimiento);
    if (!gestorPropio) return 1;
    gestorPropio->Init(p ? p->FindTag("GESTOR_MOVIMIENTO") : nullptr);
    // From here on the movement services work through gestorMovimiento; gestorPropio keeps the
    // ownership.
    gestorMovimiento = gestorPropio.get();
    aleatorio.reset(new (std::nothrow) Aleatorio);
    return aleatorio ? 0 : 1;
}

void ComporAliadoScript::LeeClaves(NodoMsb* p) {
    if (!p) return;
    p->GetCadenaTag("POS_PREDEF_INICIAL", posPredefInicial, kLargoTextoChusma, "");
    char postura[kLargoTextoChusma] = {};
    p->GetCadenaTag("POSTURA_INICIAL", postura, kLargoTextoChusma, "");
    // An empty text stays -1, so "no posture given" remains distinct from posture 0.
    posturaInicial = postura[0] ? GetEstadoLogico(postura) : -1;
    p->GetCadenaTag("ANIMINICIAL", animInicial, kLargoTextoChusma, "");
    // Both bits are set together, and PrimerTick starts the tied task when it finds both (0x9).
    // Bit 0x1 alone also selects the default kind 4 below.
    if (p->GetIntTag("EMPIEZA_ATADO", 0)) estado |= 0x1 | 0x8;
    if (p->GetIntTag("EMPIEZA_SIN_ARMA", 0)) estado |= kEmpiezaSinArma;
    if (p->GetIntTag("SOY_NINO", 0)) estado |= 0x400000;
    if (p->GetIntTag("EMPIEZA_INVISIBLE", 0)) estado |= kInvisibleHastaOrden;
    if (p->GetIntTag("HUIDA_LOCAL", 0)) {
        huidaLocal = 1;
        p->GetCadenaTag("POS_HUIDA", posHuida, kLargoTextoChusma, "");
    }
    // The first kind that is on wins; the first three are civilians; a tied person of no kind is 4.
    if (estado & 0x1) tipoPersona = 4;
    static constexpr struct {
        const char* clave;
        int32_t tipo;
    } kTipos[] = {{"CIVIL", 7}, {"CIVIL_ALEMAN", 8},   {"CIVIL_MANEJABLE", 9}, {"CIVIL_CON_INVENTARIO", 10},
                  {"SMITH", 6}, {"SOLDADO_ALIADO", 2}, {"SOLDADO_ALEMAN", 1}};
    for (const auto& t : kTipos)
        if (p->GetIntTag(t.clave, 0)) {
            tipoPersona = t.tipo;
            // The flag covers kinds 7 to 9. Kind 10, CIVIL_CON_INVENTARIO, gives civil 0, which is
            // why InitAspecto tests that kind separately. With CIVIL_MANEJABLE and SOLDADO_ALIADO
            // both on, the loop stops at 9 and the person is a civilian.
            civil = t.tipo >= 7 && t.tipo <= 9 ? 1 : 0;
            break;
        }
    // A crowd type only while the mission's crowd tables are loaded; its shared vision group only
    // with a non-zero key.
    if (p->GetIntTag("PARAMETRICO", 0) && g_TablasChusma.IsCargada()) {
        // A name that FindTipo does not find leaves kParametrico unset, so SetBicho gives the
        // person the ordinary look although the text stays in tipoParametrico.
        p->GetCadenaTag("TIPO_CHUSMA_PARAMETRICO", tipoParametrico, kLargoTextoChusma, "NULO");
        if (g_TablasChusma.FindTipo(tipoParametrico)) {
            estado |= kParametrico;
            const int32_t grupo = p->GetIntTag("GRUPO_VISTA_GLOBAL", 0);
            if (p->GetIntTag("VISTA_GLOBAL", 0) && grupo) {
                grupoVista = grupo;
                estado |= kVistaGlobal;
            }
        }
    }
    if (p->GetIntTag("NO_MANEJABLE_HASTA_INTERACTUAR", 0)) estado |= kNoManejable;
    if (p->GetIntTag("PUEDO_DISFRAZARME", 0)) estado |= kPuedeDisfrazarse;
    eventoCuracion = LeeCodigoChusma(p, "EVENTO_CURACION");
    eventoLiberado = LeeCodigoChusma(p, "EVENTO_AL_SER_LIBERADO");
    if (p->GetIntTag("INTERACTUABLE", 0)) {
        interactuable = 1;
        eventoInteractuar = LeeCodigoChusma(p, "EVENTO_AL_INTERACTUAR");
    }
}

// Each element is a pair: the class name first, the step's parameters second. A null list is a
// person without steps and succeeds. On failure the steps already added stay in the list, and Init
// destroys them through LiberaComponentes.
int ComporAliadoScript::LeeAcciones(NodoMsb* lista) {
    if (!lista) return 0;
    for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
        NodoMsb* e = lista->GetElemento(i);
        char clase[kLargoClaseAS] = {};
        if (NodoMsb* n = e ? e->GetElemento(0) : nullptr) n->CopyCadena(clase, sizeof(clase));
        AccionScript* paso = clase[0] ? RegistroAS::Create(clase) : nullptr;
        if (!paso) {
            std::fprintf(stderr, "kstv2: crowd person \"%s\": unknown scripted step \"%s\"\n", GetTokenCarga(), clase);
            return 1;
        }
        // A class name was read, so e is not null here. If either call fails the step has not
        // entered the list, so destroying it below cannot clash with LiberaPasos.
        if (paso->Init(e->GetElemento(1)) || !AddPaso(paso)) {
            std::fprintf(stderr, "kstv2: crowd person \"%s\": scripted step \"%s\" failed to load\n", GetTokenCarga(),
                         clase);
            RegistroAS::Destruye(paso);
            return 1;
        }
    }
    return 0;
}

// The list owns the step only when this returns true; otherwise the caller must destroy it.
// Additions are refused while the list reports locks.
bool ComporAliadoScript::AddPaso(AccionScript* paso) {
    if (!paso || pasos.GetBloqueos() > 0) return false;
    return pasos.Add(paso);
}

// Ties the person to its entity. The base class goes first and its failure stops everything;
// afterwards the steps, the components, the look and the movement manager are linked in that
// order, and the interface and the list of allies are updated at the end.
int ComporAliadoScript::SetBicho(Bicho* dueno) {
    if (Compor::SetBicho(dueno)) return 1;
    if (dueno) {
        dueno->tipo = TPB_CHUSMA;
        dueno->datosTipo = nullptr;
        // The interface reads the person's own record, as it reads a player unit's.
        dueno->interfaz = &registroInterfaz;
        dueno->personaje = &personaje;
    }
    alturaVolumen = dueno && dueno->volumen ? int32_t(dueno->volumen->altura) : 0;
    // r keeps the first error. A failing step stops the loop below, yet the components are still
    // linked and the look is still set; gestorPropio is the one left unlinked once r is non-zero.
    int r = 0;
    for (IteradorLista<AccionScript*> it(pasos); !it.IsFin() && !r; it.Next()) r = it.Get()->SetBicho(dueno);
    // Comes before the look: it resets the watcher's sight, and InitAspectoParametrico writes the
    // crowd type's angles and ranges into the watcher afterwards. In the other order the reset
    // would follow those values.
    EnlazaComponentes(dueno);
    if (reproductor) reproductor->SetBicho(dueno);
    if (script) script->SetYo(dueno);
    if (atencion) {
        atencion->SetBicho(dueno);
        atencion->esCivil = civil;
    }
    // Without a shooter only a civilian or a person with inventory attaches.
    const int aspecto = dueno ? (estado & kParametrico ? InitAspectoParametrico() : InitAspecto()) : 0;
    if (!r) r = aspecto;
    if (!disparador) {
        estado |= 0x1002;
    } else {
        // With a shooter, the wish to fight depends on whether it can select a weapon, and the
        // 0x1002 bits follow the result. Without one the bits are set and quiereCombatir keeps its
        // value.
        quiereCombatir = disparador->SelectMejorArma() ? 1 : 0;
        if (quiereCombatir)
            estado |= 0x1002;
        else
            estado &= ~0x1002u;
    }
    // Overrides the result above for a person that starts without its weapon: it wants to fight
    // even if no weapon could be selected, while the 0x1002 bits stay as they were decided.
    if (estado & kEmpiezaSinArma) quiereCombatir = 1;
    if (!r && gestorPropio) r = gestorPropio->SetBicho(dueno);
    if (aleatorio) aleatorio->SetSemillaNombre(dueno ? dueno->GetNombreToken() : "");
    AplicaTipoInterfaz(tipoPersona);
    ActualizaInterfaz();
    if (g_Mundo && dueno) AddAliadoEscenario(dueno);
    return r;
}

// Death and the watcher keep their own pointer to the movement manager, so whenever the manager is
// replaced they must be given it again, as Serializa does after a load.
void ComporAliadoScript::EnlazaComponentes(Bicho* dueno) {
    if (muerte) {
        muerte->SetBicho(dueno);
        muerte->SetGestorMovimiento(gestorMovimiento);
    }
    if (vigilador) {
        vigilador->SetBicho(dueno);
        vigilador->SetGestorMovimiento(gestorMovimiento);
        vigilador->ResetVista();
    }
}

// Undoes SetBicho. The entity's record pointers are cleared only if they still point at this
// person, since another owner may have replaced them, and the base call comes last because the
// lines above still use bicho.
void ComporAliadoScript::QuitaBicho() {
    for (IteradorLista<AccionScript*> it(pasos); !it.IsFin(); it.Next()) it.Get()->QuitaBicho();
    if (muerte) muerte->QuitaBicho();
    if (disparador) disparador->SetBicho(nullptr, "", 0);
    if (reproductor) reproductor->ClearBicho();
    if (vigilador) {
        vigilador->ClearBicho();
        vigilador->ClearGestorMovimiento();
    }
    if (gestorPropio) gestorPropio->ClearBicho();
    DejaVistaCompartida();
    QuitaAliadoEscenario(bicho);
    if (bicho && bicho->interfaz == &registroInterfaz) bicho->interfaz = nullptr;
    if (bicho && bicho->personaje == &personaje) bicho->personaje = nullptr;
    Compor::QuitaBicho();
}

int ComporAliadoScript::InitAspecto() {
    if (civil || tipoPersona == kTipoConInventario) {
        // Its look stays; a shooter it was described with still serves it.
        if (disparador) disparador->SetBicho(bicho, animInicial, 0);
        return 0;
    }
    uint32_t armaVirtual = 0;
    // With the virtual weapon parameter on, no weapon is given to the entity; its code is looked
    // up from the animation name and handed to the shooter below instead.
    if (g_ParametrosGlobales && g_ParametrosGlobales->armaVirtual) {
        armaVirtual = GetNombreArmaBando(bicho, animInicial);
    } else if (estado & kEmpiezaSinArma) {
        // Starting unarmed, the person gets no weapon, but for this weapon kind the model part
        // would still be visible in its hands, so it is hidden.
        if (animInicial[0] && GetTipoArmaPorNombre(animInicial) == kArmaFusilAspecto) bicho->HideParteModelo("fusil");
    } else if (animInicial[0]) {
        DaArmaABicho(bicho, animInicial, nullptr);
        // This animation set gives a second weapon as well, the one that belongs to "Ali1.ani".
        if (IgualTextoSinCaso(animInicial, "AliBazokero.ani")) DaArmaABicho(bicho, "Ali1.ani", nullptr);
    }
    // Anyone who got past the first test must have a shooter: the 1 returned here becomes the
    // result of SetBicho.
    if (!disparador) return 1;
    return disparador->SetBicho(bicho, animInicial, int32_t(armaVirtual));
}

int ComporAliadoScript::InitAspectoParametrico() {
    const TipoChusma* t = g_TablasChusma.FindTipo(tipoParametrico);
    if (!t) return 1;
    // "ANIM_NULO" in the table means that the type brings no animation set, so the one read from
    // the description stays. The weapon lookup below and the shooter both use whichever name
    // results.
    if (!IgualTextoSinCaso(t->anim, "ANIM_NULO")) std::snprintf(animInicial, sizeof(animInicial), "%s", t->anim);
    const TipoArmaChusma* arma = t->tipoArma;
    if (arma && arma->shoot && !(estado & kEmpiezaSinArma)) {
        DatosArma d;
        const bool japones = DatosArma::FindPorNombre(d, animInicial) && d.japones;
        const int32_t codigo = GetCodigoArmaBando(bicho, uint32_t(arma->shoot), japones, 0);
        Bicho* item = nullptr;
        // The weapon comes loaded with the weapon type's rounds, not its item's own.
        if (codigo && !DaArmaInventario(bicho, codigo, japones, &item, 0) && item && item->datosTipo)
            item->datosTipo->palabras[1] = arma->balasIniciales;
    }
    const int r = disparador ? disparador->SetBicho(bicho, animInicial, 0) : 1;
    if (const TipoVistaChusma* v = t->tipoVista; v && vigilador) {
        // Degrees to binary angles.
        const auto binario = [&](float grados) { return uint32_t(int64_t(double(grados) * kGradosABinario)); };
        DatosVistaVigilador d;
        // Starts from a copy of the watcher's data so that the fields not replaced below, such as
        // modoNormal, keep their values.
        vigilador->GetDatosVistaCopia(d);
        d.amplCorta = binario(v->amplitudCorta);
        d.amplNormal = binario(v->amplitudNormal);
        d.amplLarga = binario(v->amplitudLarga);
        d.longCorta = v->rangoCorto;
        d.longNormal = v->rangoNormal;
        d.longLarga = v->rangoLargo;
        vigilador->SetDatosVista(d);
        vigilador->SetVistaB();
        vigilador->SetVista(d.modoNormal, d.amplNormal, d.longNormal);
    }
    if (estado & kVistaGlobal) {
        // The record is filled before AddMiembro because the group receives its address. The links
        // from the attention and the entity are made only if the group accepts it.
        miembroVista = MiembroVistaCompartida{};
        miembroVista.clave = grupoVista;
        miembroVista.bicho = bicho;
        miembroVista.tipoArma = arma ? arma->shoot : 0;
        miembroVista.alcance = t->tipoVista ? t->tipoVista->rangoLargo : 0.0f;
        if (g_VistaCompartida.AddMiembro(grupoVista, &miembroVista)) EnlazaVistaCompartida();
    }
    return r;
}

// Also called at the end of a load, when the record has been read back but the pointers to it have
// not.
void ComporAliadoScript::EnlazaVistaCompartida() {
    if (atencion) {
        atencion->vistaCompartida = 1;
        atencion->miembro = &miembroVista;
    }
    if (bicho) bicho->valorD = &miembroVista;
}

// Can be repeated: the destructor, Libera and QuitaBicho all call it. It goes by the entity noted
// in miembroVista and clears that at the end, so a later call does not touch the entity again.
// kVistaGlobal stays set in estado.
void ComporAliadoScript::DejaVistaCompartida() {
    if (!(estado & kVistaGlobal)) return;
    if (g_VistaCompartida.FindGrupo(grupoVista)) g_VistaCompartida.RemoveMiembro(grupoVista, &miembroVista);
    if (miembroVista.bicho && miembroVista.bicho->valorD == &miembroVista) miembroVista.bicho->valorD = nullptr;
    if (atencion) {
        atencion->vistaCompartida = 0;
        atencion->miembro = nullptr;
    }
    miembroVista.bicho = nullptr;
}

void ComporAliadoScript::OnTeleporta() {
    if (reproductor) reproductor->Stop();
}

void ComporAliadoScript::PostCargaPartida() {
    if (script && bicho) script->SetYo(bicho);
    if (g_Mundo && bicho) {
        // Matches JuzgaImpacto, which takes a person out of the allies when it dies: a dead person
        // must not come back to the list through a load.
        if (modo == kModoMuertoChusma)
            QuitaAliadoEscenario(bicho);
        else
            AddAliadoEscenario(bicho);
    }
    CuentaObjetivosTomados();
}

void ComporAliadoScript::PostInit() {
    for (IteradorLista<AccionScript*> it(pasos); !it.IsFin(); it.Next()) it.Get()->Update();
}

// Returns the first step of that kind, so a second one of the same kind is not reachable here.
// Kind 0 finds nothing, which lets callers pass on the result for an order that has no step.
AccionScript* ComporAliadoScript::FindPaso(int32_t tipo) {
    if (!tipo) return nullptr;
    for (IteradorLista<AccionScript*> it(pasos); !it.IsFin(); it.Next())
        if (it.Get()->GetTipo() == tipo) return it.Get();
    return nullptr;
}

float ComporAliadoScript::VelocidadPaso(bool correr, bool mitad) const {
    const float v = correr ? velocidadCorrer : velocidadAndar;
    return mitad ? v * 0.5f : v;
}

int32_t ComporAliadoScript::PosturaPaso() const {
    switch (bicho ? int32_t(bicho->tipoMotor) : 0) {
        case 5: return 4;
        case 6: return 1;
        case 11:
        case 17: return 3;
        default: return 0;
    }
}

int32_t ComporAliadoScript::OpcionesPaso() const {
    const int32_t e = bicho ? int32_t(bicho->tipoMotor) : 0;
    int32_t o = 0;
    if (e == 1 || e == 2 || (e >= 10 && e <= 20) || e == 25 || e == 26 || (e >= 28 && e <= 32) || e == 41)
        o = 9;
    else if (e == 6)
        o = 8193;
    else if (e == 27)
        o = 1;
    // In script mode two more option bits are added to the ones chosen by tipoMotor: 27 gives 1
    // and becomes 0x43, 6 gives 0x2001 and becomes 0x2043, and 12 gives 9 and becomes 0x4B.
    if (modo == kModoScriptChusma) o |= 0x42;
    return o;
}

int ComporAliadoScript::IrAPos(const PosMundo& p, bool correr, int32_t postura, uint8_t extra) {
    if (!gestorMovimiento) return 1;
    // Running needs posture 0. A request to run in posture 4, for example, moves at walking speed
    // with the run flag off. IrABicho, IrAMejorPos and SeguirRuta apply the same rule.
    const bool r = postura == 0 && correr;
    return gestorMovimiento->GoToPos(p, VelocidadPaso(r, false), r, postura, extra, PosturaPaso(), OpcionesPaso());
}

int ComporAliadoScript::IrABicho(Bicho* objetivo, bool correr, int32_t postura, int32_t aproximacion) {
    if (!gestorMovimiento || !objetivo) return 1;
    const bool r = postura == 0 && correr;
    return gestorMovimiento->GoToBicho(objetivo, VelocidadPaso(r, false), r, postura, aproximacion, PosturaPaso(),
                                       OpcionesPaso());
}

// Asks the manager which of the n positions suits best, using the same speed and options as the
// later walk, then goes to it. Returns 1 without moving when no position can be chosen.
int ComporAliadoScript::IrAMejorPos(const PosMundo* posiciones, int32_t n, bool correr, int32_t postura) {
    if (!gestorMovimiento) return 1;
    const bool r = postura == 0 && correr;
    int32_t i = 0;
    if (gestorMovimiento->TestMejorPos(posiciones, n, &i, VelocidadPaso(r, false), r, PosturaPaso(),
                                       uint32_t(OpcionesPaso())))
        return 1;
    return IrAPos(posiciones[i], correr, postura, 0);
}

int ComporAliadoScript::SeguirRuta(Bicho* paso, bool correr, int32_t postura) {
    if (!gestorMovimiento || !paso) return 1;
    const bool r = postura == 0 && correr;
    return gestorMovimiento->SeguirRuta(paso, VelocidadPaso(r, false), r, postura, 0, PosturaPaso(), OpcionesPaso());
}

void ComporAliadoScript::GirarHacia(const PosMundo& p) {
    const float punto[3] = {p.x, p.y, p.z};
    if (gestorMovimiento) gestorMovimiento->GirarHaciaPos(punto);
}

bool ComporAliadoScript::IsEsperandoMotor() const {
    return gestorMovimiento && gestorMovimiento->GetEstado() == GestorMovimiento::EN_CURSO &&
           gestorMovimiento->IsEsperandoMotor();
}

void ComporAliadoScript::PararAnim() {
    if (reproductor) reproductor->Stop();
}

void ComporAliadoScript::StopConPatrulla() {
    if (gestorMovimiento) gestorMovimiento->StopConPatrulla();
}

void ComporAliadoScript::Stop() {
    if (gestorMovimiento) gestorMovimiento->Stop();
}

void ComporAliadoScript::AbortaOrden() {
    if (gestorMovimiento) gestorMovimiento->AbortaOrden();
}

// Without a manager the answer is PARADO, so a caller waiting for HECHO or FALLIDO does not take
// the lack of one for a finished movement.
int32_t ComporAliadoScript::GetEstadoMovimiento() const {
    return gestorMovimiento ? gestorMovimiento->GetEstado() : int32_t(GestorMovimiento::PARADO);
}

void ComporAliadoScript::CambiarPosturaHacia(int32_t postura, Bicho* objeto) {
    if (gestorMovimiento) gestorMovimiento->CambiarPostura(postura, objeto);
}

void ComporAliadoScript::CambiarPosturaYa(int32_t postura) {
    if (gestorMovimiento) gestorMovimiento->CambiarPosturaB(postura, nullptr);
}

// Reduces the current logical state to a posture: 2 and 5 give 5, values above 8 are kept (12
// stays 12), and the rest, such as 3 or 8, give 0, as does an entity without a logical state.
int32_t ComporAliadoScript::GetPosturaSegunEstado() const {
    const int32_t p = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
    if (p == 2 || p == 5) return 5;
    return p > 8 ? p : 0;
}

// Entry point for events. The meaning of parametro depends on evento: a PeticionScript for a
// script launch and an Orden for event 4, read in place, so it must point at a live object of that
// type. A dead person ignores every message.
void ComporAliadoScript::Mensaje(int32_t evento, intptr_t parametro) {
    if (modo == kModoMuertoChusma) return;
    if (evento == GrupoScript::kEventoLanzaScript && parametro) {
        ArrancaScript(*reinterpret_cast<PeticionScript*>(parametro));
        return;
    }
    if (evento != 4) {
        MensajeReaccion(evento, parametro);
        return;
    }
    if (!parametro) return;
    const Orden& o = *reinterpret_cast<const Orden*>(parametro);
    // Teleport orders branch off before the tests below and those of RecibeOrden, so they also
    // reach a person who is dying, being healed, lying tied or refusing orders.
    if (o.tipo == 26) {
        Teletransporta(o);
        return;
    }
    // Dying, being healed and lying tied take no orders.
    if (modo == kModoAutonomoChusma &&
        (tareaAuto == kTareaMoribundo || tareaAuto == kTareaCurado || (tareaAuto == kTareaAtado && faseAuto == 32)))
        return;
    RecibeOrden(o);
}

// Handles the orders that change the person's stance directly and hands the others to the scripted
// steps. Orders 151 and 152 return early and set bit 0x2000 themselves; the remaining accepted
// ones get it at the end.
void ComporAliadoScript::RecibeOrden(const Orden& o) {
    if ((bicho && (bicho->flagsEstado & Bicho::kFueraDeAccion)) || (estado & kRechazaOrdenes)) return;
    switch (o.tipo) {
        case 151:
            estado |= 0x1000 | 0x2000;
            quiereCombatir = 1;
            return;
        case 152:
            estado = (estado & ~0x1000u) | 0x2000;
            quiereCombatir = 0;
            return;
        case 154:
            if (bicho && (bicho->flagsEstado & kBichoEnVentanaChusma)) {
                bicho->ClearVentana();
                if (gestorMovimiento) gestorMovimiento->CambiarPostura(GetPosturaSegunEstado(), nullptr);
                IniciaAutonomo();
            }
            break;
        // These two do nothing here beyond setting bit 0x2000 at the end, and they do not fall
        // into the default that would look for a step.
        case 138:
        case 143: break;
        case 139:
        case 140:
        case 141:
            if (estado & kArmado) IniciaDefensa(o.tipo == 139 ? 8 : o.tipo == 140 ? 1 : 2);
            break;
        case 142: {
            const PosMundo p = PosOrdenAS(o);
            if (!(estado & kArmado) || !p.poligono) break;
            // A person already at a post first tries to cover the point from there; if that
            // succeeds the order is done and the post is kept.
            if (modo == kModoAutonomoChusma && tareaAuto == kTareaPuesto && VigilaDesdePuesto(p)) break;
            const uint32_t a = bicho ? AnguloEntrePuntos(p.x, p.y, bicho->pos[0], bicho->pos[1]) : 0;
            // While defending, a turn smaller than kMinGiroDefensa is ignored, so repeated orders
            // towards nearly the same point do not restart the defence. A person not yet defending
            // starts whatever the angle.
            if (!IsDefendiendo() || DiferenciaAngulo(a, bicho ? bicho->angulo : 0) >= kMinGiroDefensa) DefiendeHacia(a);
            break;
        }
        case 149:
            if (estado & kArmado) IniciaPuesto(o.GetRef<Bicho>(0), o.valor == 1);
            break;
        default: EntregaOrdenAPaso(o);
    }
    // Reached by each order that leaves the switch through break, including a defence order that
    // an unarmed person did not carry out.
    estado |= 0x2000;
}

void ComporAliadoScript::EntregaOrdenAPaso(const Orden& o) {
    // Until the hit is judged, orders for the steps are dropped, not queued.
    if (estado & kImpactoPendiente) return;
    if (bicho && (bicho->flagsEstado & kBichoEnVentanaChusma) && o.tipo != 137) bicho->ClearVentana();
    AccionScript* paso = FindPaso(GetTipoAccionScript(o.tipo));
    if (pasoActivo && pasoActivo->IsEjecutando()) {
        // The running step gets the first say and may absorb the order itself. It may also end
        // because of it, in which case the pointer is cleared at once so that a finished step is
        // not left as the active one.
        if (pasoActivo->ProcesaOrden(o)) {
            if (!pasoActivo->IsEjecutando()) pasoActivo = nullptr;
            return;
        }
        if (!paso || paso == pasoActivo) return;
        // A step that cannot be interrupted still yields to order 20 if it allows that case.
        // Otherwise the new order is lost.
        if (!pasoActivo->IsInterrumpible() && !(o.tipo == 20 && pasoActivo->IsInterrumpiblePorGoTo())) return;
        pasoActivo->Terminar(TERMINA_AS_ORDEN);
        // Some steps need more ticks to end after Terminar. The order then waits in
        // ordenPendiente, which holds one order, so a later one replaces it; Update starts it when
        // the step stops.
        if (pasoActivo->IsEjecutando()) {
            ordenPendiente = o;
            return;
        }
        pasoActivo = nullptr;
        ordenPendiente = Orden{};
        IniciaPaso(paso, o);
        return;
    }
    pasoActivo = nullptr;
    if (paso) IniciaPaso(paso, o);
}

void ComporAliadoScript::IniciaPaso(AccionScript* paso, const Orden& o) {
    // The phase and task are closed while modo still names the old mode, because both methods
    // choose what to close by it. Calling SetModo first would close the wrong task.
    TerminaFase();
    TerminaTarea();
    SetModo(kModoAccionChusma);
    SetTareaAccion(1);
    SetOpcionModelo(false);
    paso->Ejecuta(o);
    // A step may finish or fail inside Ejecuta. It then does not become active, and the next
    // Update finds action mode without a step and calls DecideSiguiente.
    if (paso->IsEjecutando()) pasoActivo = paso;
}

int32_t ComporAliadoScript::TareaDeModo() const {
    switch (modo) {
        case kModoScriptChusma: return tareaScript;
        case kModoAutonomoChusma: return tareaAuto;
        case kModoAccionChusma: return tareaAccion;
        default: return 0;
    }
}

// Reports a mode and task pair once. The pair is stored before the callback runs, so a change made
// from inside the callback is compared with the new state and not with the old one.
void ComporAliadoScript::AvisaCambio() {
    const int32_t tarea = TareaDeModo();
    if (modo == modoAvisado && tarea == tareaAvisada) return;
    modoAvisado = modo;
    tareaAvisada = tarea;
    if (s_CambioModo) s_CambioModo(bicho, modo, tarea);
}

void ComporAliadoScript::SetModo(int32_t m) {
    // Updated even when the mode does not change. Going from 2 to 4 leaves 2 here, but a second
    // SetModo(4) makes it 4, so it holds the mode at the last call and not the last different
    // mode.
    modoAnterior = modo;
    if (m == modo) return;
    if (modo == kModoAtontadoChusma) FinAtontado();
    // Leaving the script, the person is perceived as its kind again (SET_INVISIBLE ends with it).
    if (modo == kModoScriptChusma && bicho) bicho->SetBitsTipo(bicho->GetBitsTipo() | bitsPropios);
    // Leaving the script while a program is loaded marks it as interrupted; DecideSiguiente later
    // resumes or drops it. The flag is set before the instance is updated, and it keeps this block
    // from running twice for one interruption.
    if (modo == kModoScriptChusma && !continuarScript && script && script->programa) {
        continuarScript = 1;
        script->UpdateCreatura();
    }
    if (bicho && m == kModoScriptChusma) bicho->flagsEstado |= kBichoGuionizadoChusma;
    if (atencion && m >= kModoScriptChusma && m <= kModoAccionChusma)
        atencion->noScript = m == kModoScriptChusma ? 0 : 1;
    // The scripted bit is cleared on entering autonomous or action mode. Being stunned, fleeing or
    // dying leaves it as it was.
    if (bicho && (m == kModoAutonomoChusma || m == kModoAccionChusma)) bicho->flagsEstado &= ~kBichoGuionizadoChusma;
    // Once the person has acted on an order, DecideSiguiente drops an interrupted script instead
    // of resuming it.
    if (m == kModoAccionChusma) sinVuelta = 1;
    modo = m;
    if (m == kModoMuertoChusma) SetOpcionModelo(true);
    AvisaCambio();
}

void ComporAliadoScript::SetTareaAccion(int32_t t) {
    tareaAccion = t;
    AvisaCambio();
}

// Closes the task of the current mode only, so it has to run before SetModo. The three phase
// counters are cleared whatever the mode.
void ComporAliadoScript::TerminaTarea() {
    if (modo == kModoAccionChusma) {
        if (tareaAccion == 1 && pasoActivo && pasoActivo->IsEjecutando()) pasoActivo->Terminar(TERMINA_AS_PROPIA);
        pasoActivo = nullptr;
        tareaAccion = 0;
    } else if (modo == kModoAutonomoChusma) {
        TerminaTareaAuto();
        tareaAuto = 0;
    } else if (modo == kModoScriptChusma) {
        TerminaTareaScript();
        tareaScript = 0;
    }
    faseScript = faseAuto = faseAccion = 0;
}

// Called ahead of TerminaTarea, which sets the task number to 0: the phase is closed while its
// task is still known.
void ComporAliadoScript::TerminaFase() {
    if (modo == kModoAutonomoChusma) TerminaFaseAuto();
    if (modo == kModoScriptChusma) TerminaFaseScript();
    faseScript = faseAuto = faseAccion = 0;
}

void ComporAliadoScript::DecideSiguiente() {
    if (continuarScript) {
        // After the person's first order an interrupted script is dropped.
        if (!sinVuelta) ContinuaScript();
        // The call ends here even when the script is dropped. In action mode with sinVuelta set,
        // one tick clears the flag and the next, finding no step again, reaches IniciaAutonomo.
        continuarScript = 0;
        return;
    }
    if (modo == kModoScriptChusma)
        DecideScript();
    else if (modo == kModoInicioChusma || modo == kModoAutonomoChusma || modo == kModoAccionChusma)
        IniciaAutonomo();
}

void ComporAliadoScript::IniciaAutonomo() { IniciaTareaAutonoma(1); }

// Common way into each autonomous task. The old phase and task are closed under the old mode, then
// the mode changes, and then the task is set and reported; a listener can thus hear the mode
// change and the new task as two separate reports.
void ComporAliadoScript::IniciaTareaAutonoma(int32_t tarea) {
    TerminaFase();
    TerminaTarea();
    SetModo(kModoAutonomoChusma);
    tareaAuto = tarea;
    AvisaCambio();
    SetOpcionModelo(true);
}

void ComporAliadoScript::SetOpcionModelo(bool activa) {
    // The model option is applied or reset only when it changes, so repeated calls from the mode
    // changes do not apply it twice.
    if (!bicho || activa == (opcionModelo != 0)) return;
    if (activa)
        bicho->ApplyOpcionModelo();
    else
        bicho->ResetOpcionModelo();
    opcionModelo = activa ? 1 : 0;
}

// Runs from Update in the starting mode, once the person is in the world: it takes up the starting
// place or posture and then chooses the first task.
void ComporAliadoScript::PrimerTick() {
    GestorNombres* nombres = g_Mundo && posPredefInicial[0] ? g_Mundo->GetGestorNombres() : nullptr;
    EntradaNombre* inicial = nombres ? nombres->FindPorNombre(posPredefInicial) : nullptr;
    if (gestorMovimiento) {
        // The named object is used as a Transfer without a test of its kind, so POS_PREDEF_INICIAL
        // must name one. When the name is empty or not found, the starting posture is taken
        // instead.
        if (inicial)
            gestorMovimiento->UsarObjetoB(static_cast<Transfer*>(inicial));
        else
            gestorMovimiento->CambiarPosturaB(posturaInicial < 0 ? 0 : posturaInicial, nullptr);
    }
    const bool herido = bicho && (bicho->flagsHerido & Bicho::kHerido);
    if (herido)
        registroInterfaz.p.flagsMarca |= kMarcaHerido;
    else
        registroInterfaz.p.flagsMarca &= ~kMarcaHerido;
    if (herido) IniciaMoribundo();
    // Being tied is tested last and independently, so a person who is both wounded and tied ends
    // up in the tied task. The plain autonomous task starts when neither applies.
    if ((estado & 0x9) == 0x9)
        IniciaAtado();
    else if (!herido)
        IniciaAutonomo();
}

// Returns 1 when the person, or the vehicle it is in, was placed. On foot, the script and the
// current task are given up before the placement is tried, so they stay given up even when it
// returns 0.
int ComporAliadoScript::Teletransporta(const Orden& o) {
    if (bicho && bicho->estadoLogico && bicho->estadoLogico->IsEnVentana()) {
        CambiarPosturaYa(GetPosturaSegunEstado());
        bicho->ClearVentana();
    }
    if (bicho && bicho->dentroDe) return TeletransportaVehiculo(bicho->dentroDe, o);
    // An active step that neither permits the teleport nor can be interrupted cancels it here,
    // before the task or the wounded state is touched.
    if (pasoActivo && pasoActivo->IsEjecutando() && !pasoActivo->PermiteTeleporta()) {
        if (!pasoActivo->IsInterrumpible()) return 0;
        pasoActivo->Terminar(TERMINA_AS_TELEPORTE);
    }
    pasoActivo = nullptr;
    // Set so that IniciaAutonomo's change of mode cannot lead to the interrupted script being
    // resumed afterwards.
    sinVuelta = 1;
    IniciaAutonomo();
    // A teleport also takes the person out of wounded state 2, and the event given by
    // EVENTO_CURACION is launched just as it changes to 1; a code of 0 launches nothing.
    if (estadoHerido == 2) {
        if (eventoCuracion && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(eventoCuracion);
        estadoHerido = 1;
    }
    const PosMundo p = PosOrdenAS(o);
    return p.poligono && ColocaChusma(bicho, p) ? 1 : 0;
}

bool ComporAliadoScript::IsDefendiendo() const { return modo == kModoAutonomoChusma && tareaAuto == kTareaDefensa; }

int ComporAliadoScript::TeletransportaVehiculo(Bicho* vehiculo, const Orden& o) {
    if (!vehiculo || !vehiculo->habitaculo) return 0;
    bool abierto = false;
    // At least one place must have bit 0 of marca set for the vehicle to be moved; a vehicle
    // without places stays where it is.
    for (const PlazaHabitaculo& p : vehiculo->habitaculo->plazas) abierto = abierto || (p.marca & 1);
    const PosMundo p = PosOrdenAS(o);
    if (!abierto || !p.poligono || !ColocaChusma(vehiculo, p)) return 0;
    vehiculo->NotifyEvento(80, 0);
    return 1;
}

void ComporAliadoScript::JuzgaImpacto() {
    // Without death to judge it, the hit stays pending.
    const int32_t r = muerte ? muerte->ConsumeEstado() : 0;
    // Other results mean that death has not settled the hit yet, so kImpactoPendiente stays on and
    // Update asks again next tick. Meanwhile the shooter is not updated, step orders are dropped
    // and the mode logic waits.
    if (r != 1 && r != 3) return;
    if (muerte->GetEstadoVida() == kSinVida) {
        // The task is closed before the mode becomes dead, as TerminaFase and TerminaTarea act on
        // the mode being left. A survivor skips this block, keeps its task and goes on once the
        // hit is cleared.
        TerminaFase();
        TerminaTarea();
        if (g_Mundo && bicho) QuitaAliadoEscenario(bicho);
        estado |= 0x80000;
        SetModo(kModoMuertoChusma);
    }
    if (vigilador) vigilador->Reanudar();
    estado &= ~kImpactoPendiente;
}

void ComporAliadoScript::Update() {
    cadenaScript = 0;
    if (avanzar) {
        // Cleared before deciding, so that a request made during the decision is kept for the next
        // tick.
        avanzar = 0;
        DecideSiguiente();
    }
    // Death is updated in every mode, also when dead; the other components stop once the person
    // has died.
    if (muerte && bicho) muerte->Update();
    if (modo != kModoMuertoChusma && bicho) {
        if (atencion) atencion->Update();
        if (disparador && !(estado & kImpactoPendiente)) disparador->Update();
        if (reproductor) reproductor->Update();
        if (vigilador) vigilador->Update();
        // Drives the manager only while it is the person's own; one borrowed from elsewhere is not
        // updated from here.
        if (gestorPropio && gestorMovimiento == gestorPropio.get()) gestorPropio->Update();
    }
    parapeto.Update();
    if (modo != kModoMuertoChusma) ProcesaCambios();
    // A pending hit takes the place of the whole mode logic for this tick.
    if (estado & kImpactoPendiente) {
        JuzgaImpacto();
    } else if (modo == kModoInicioChusma) {
        PrimerTick();
    } else if (modo == kModoScriptChusma) {
        UpdateScript();
    } else if (modo == kModoAutonomoChusma) {
        UpdateAutonomo();
    } else if (modo == kModoAtontadoChusma) {
        TickAtontado();
    } else if (modo == kModoHuidaChusma) {
        const int32_t e = GetEstadoMovimiento();
        if (e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO) DecideSiguiente();
    } else if (modo == kModoAccionChusma && tareaAccion == 1) {
        if (!pasoActivo) {
            DecideSiguiente();
        } else {
            if (pasoActivo->IsEjecutando()) pasoActivo->UpdateActiva();
            // Tested again because UpdateActiva may have ended the step. The waiting order is
            // copied and cleared before it starts, so the new step can leave its own. With no
            // order waiting, the mode stays and the next tick, finding no step, calls
            // DecideSiguiente.
            if (!pasoActivo->IsEjecutando()) {
                AccionScript* siguiente =
                    ordenPendiente.tipo ? FindPaso(GetTipoAccionScript(ordenPendiente.tipo)) : nullptr;
                const Orden orden = ordenPendiente;
                pasoActivo = nullptr;
                ordenPendiente = Orden{};
                if (siguiente) IniciaPaso(siguiente, orden);
            }
        }
    }
    ActualizaFlagsAcciones();
    flagsAcciones &= ~kAccionPostura;
    // The group sees the person armed with the weapon it holds now.
    if ((estado & kVistaGlobal) && bicho) {
        const int32_t arma = disparador ? disparador->GetTipoArma() : 0;
        miembroVista.tipoArma = arma ? int32_t(GetTipoItemArmaBando(bicho, arma, false, 0)) : 0;
    }
}

namespace {

constexpr char kEtiquetaChusma[4] = {'C', 'H', 'U', 'S'};

} // namespace

// Saves or loads the person with one sequence of calls: fields, components, then steps. Its order
// is the save format, so moving a call makes existing saves unreadable. A failed load leaves the
// person without components and inactive; a failed save leaves it as it was.
int ComporAliadoScript::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            LiberaComponentes();
            ordenPendiente = Orden{};
        }))
        return resultado;
    PasadaCampos p(grabar, s, kEtiquetaChusma);
    p.Etiqueta();
    SerializaCampos(p);
    // The components: death, shooter, animation player, script instance (none yet), movement
    // manager, watcher, random generator, attention selector (none yet).
    if (!grabar && gestorMovimiento == gestorPropio.get()) gestorMovimiento = nullptr;
    p.Propio(muerte, [&](Muerte& x) { return x.Serializa(grabar, s); });
    p.Propio(disparador, [&](Disparador& x) { return x.Serializa(grabar, s); });
    p.Propio(reproductor, [&](ReproductorAnim& x) { return x.Serializa(grabar, s); });
    p.Propio(script, [&](InstanciaScript& x) {
        // On load the instance is rebuilt empty before its contents are read.
        if (!grabar) x.Recrea();
        return SerializaInstanciaScript(x, grabar, s);
    });
    p.Propio(gestorPropio, [&](GestorMovimiento& x) { return x.Serializa(grabar, s); });
    p.Propio(vigilador, [&](Vigilador& x) { return x.Serializa(grabar, s); });
    p.Propio(aleatorio, [&](Aleatorio& x) { return x.Serializa(grabar, s); });
    p.Propio(atencion, [&](AtencionChusma& x) { return x.Serializa(grabar, s); });
    if (p.Sigue()) p.Haz(SerializaPasos(grabar, s));
    // The mode comes from the save and steers Update, so a value it has no branch for, such as 7,
    // makes the load fail.
    const bool modoValido = (modo >= kModoInicioChusma && modo <= 6) || modo == 8;
    if (p.Sigue() && !grabar && !modoValido) p.Falla("crowd person mode out of range");
    if (!grabar && p.Sigue()) {
        // A member again: its record stays where the group's block finds it, through the entity.
        if (estado & kVistaGlobal) {
            miembroVista.objetivo.Clear();
            miembroVista.flags = 0;
            if (!miembroVista.bicho || miembroVista.bicho != bicho)
                p.Falla("crowd person: shared vision member is not its entity");
            else
                EnlazaVistaCompartida();
        }
        // The freshly read manager becomes the current one before death and the watcher are given
        // it below.
        gestorMovimiento = gestorPropio.get();
        if (bicho) {
            bicho->tipo = TPB_CHUSMA;
            bicho->datosTipo = nullptr;
            bicho->interfaz = &registroInterfaz;
            bicho->personaje = &personaje;
        }
        if (muerte) muerte->SetGestorMovimiento(gestorMovimiento);
        if (vigilador) vigilador->SetGestorMovimiento(gestorMovimiento);
        // The loaded mode and task count as already reported, so loading by itself does not call
        // the change callback.
        modoAvisado = modo;
        tareaAvisada = TareaDeModo();
    }
    if (!p.Cierra()) {
        if (!grabar) {
            LiberaComponentes();
            activo = 0;
        }
        return 1;
    }
    return 0;
}

void ComporAliadoScript::SerializaCampos(PasadaCampos& p) {
    // The script result, cover, shared vision and the script and autonomous
    // records the person does not keep yet travel cleared.
    p.U8(civil);
    p.Texto(animInicial);
    p.I32(alturaVolumen);
    if (p.Sigue()) p.Haz(registroInterfaz.Serializa(p.g, p.s));
    p.I32(flagsEntidad);
    p.U8(opcionModelo);
    p.Pos(posDano);
    p.Ref(atacante);
    p.I32(tareaScript);
    p.I32(faseScript);
    SerializaResultado(p, resultadoScript);
    p.U8(continuarScript);
    p.U8(sinVuelta);
    p.U8(scriptArrancado);
    p.I32(esperaScript);
    // The pass works on signed words, so the angle goes through a local and is stored back; the
    // store is what delivers the value on load and changes nothing on save.
    int32_t angulo = int32_t(anguloFinal);
    p.I32(angulo);
    anguloFinal = uint32_t(angulo);
    p.U8(girarAlFinal);
    p.Pos(posObjetivo);
    p.Ref(bichoApuntado);
    p.Ref(bichoDestino);
    p.I32(posturaDestino);
    p.I32(duracionGuardia);
    p.I32(esperaDisparo);
    p.I32(rafagas);
    p.I32(modoGuardia);
    p.I32(contadorCiclo);
    p.I32(esperaAnim);
    p.I32(repeticionesA);
    p.I32(repeticionesB);
    p.Propio(cicloAnim, [&](CicloAnim& c) {
        for (int32_t* v : {&c.duracion, &c.animA, &c.minA, &c.maxA, &c.animB, &c.minB, &c.maxB, &c.tieneB, &c.intro,
                           &c.tieneIntro, &c.salida, &c.tieneSalida})
            p.I32(*v);
        return p.Sigue() ? 0 : 1;
    });
    p.I32(tareaAuto);
    p.I32(faseAuto);
    p.I32(posturaDefensa);
    p.I32(amenazaDefensa);
    angulo = int32_t(anguloDefensa);
    p.I32(angulo);
    anguloDefensa = uint32_t(angulo);
    PasaObjetivo(p, objetivoDefensa);
    p.Pos(posDefensa);
    p.I32(esperaDisparoDefensa);
    p.I32(esperaApuntarDefensa);
    p.Pos(posPuesto);
    p.I32(esperaPuesto);
    PasaObjetivo(p, objetivoPuesto);
    p.Ref(puesto);
    PasaObjetivo(p, objetivoAtaque);
    p.I32(esperaAtaque);
    p.I32(esperaMoribundo);
    p.I32(esperaCurado);
    p.Ref(bichoVigilado);
    p.I32(amenazaInvestiga);
    p.Pos(posInvestiga);
    PasaObjetivo(p, objetivoInvestiga);
    p.I32(esperaBarrido);
    p.I32(amenazaAtado);
    p.I32(esperaAtado);
    p.Pos(posAmenazaAtado);
    PasaObjetivo(p, presoALiberar);
    PasaObjetivo(p, presoLiberando);
    p.U8(liberandoPreso);
    p.I32(tareaAccion);
    p.I32(faseAccion);
    p.I32(modo);
    p.U8(avanzar);
    p.Texto(posPredefInicial);
    p.I32(posturaInicial);
    p.U8(llevaBazooka);
    // The 64 bits travel as two words, the low one first: 0x0000000500000003 is written as 3 and
    // then 5, and joined again below.
    uint32_t bits[2] = {uint32_t(bitsPropios), uint32_t(bitsPropios >> 32)};
    p.U32(bits[0]);
    p.U32(bits[1]);
    bitsPropios = uint64_t(bits[0]) | uint64_t(bits[1]) << 32;
    p.I32(tipoPersona);
    // Serializa reads kVistaGlobal from this word after the fields, to decide whether the person
    // rejoins its shared vision.
    p.U32(estado);
    p.Texto(tipoParametrico);
    // Shared vision membership: group key, weapon kind, range; entity; the seen target travels
    // empty (the group's own block keeps what its members see) and so does the last word.
    p.I32(miembroVista.clave);
    p.I32(miembroVista.tipoArma);
    p.F32(miembroVista.alcance);
    p.Ref(miembroVista.bicho);
    p.RefDuenoVacia();
    p.PosVacia();
    p.RefDuenoVacia();
    p.PosVacia();
    p.PosVacia();
    p.U8s(1);
    p.I32s(1);
    p.I32(grupoVista);
    p.U32(flagsInterfaz);
    p.U32(flagsInterfaz2);
    p.U32(flagsSeleccion);
    p.I32(eventoCuracion);
    // The cover: 28 bytes, its post, 20 bytes; then whether it was used up.
    parapeto.Serializa(p);
    p.U8(parapetoAgotado);
    p.I32(tiempoAtontado);
    p.I32(tiempoEmpujado);
    p.I32(contadorAtontado);
    p.I32(extraAtontado);
    p.I32(eventoLiberado);
    p.I32(faseAtontado);
    p.I32(causaAtontado);
    p.I32s(2);
    p.U8s(1);
    p.Ref(ignorado);
    p.U8(quiereCombatir);
    p.I32(duracionAnim);
    p.U8(pararAlFinal);
    p.U8(interactuable);
    p.I32(eventoInteractuar);
    // Reserved bytes: a zero byte (earlier saves kept the wounded bit there, now the entity's),
    // the dying state and four zero bytes.
    p.U8s(1);
    p.I32(estadoHerido);
    // The reserved block has 9 bytes: the zero byte above, the 4 of estadoHerido and the 4 left
    // here, 9 - 5.
    p.U8s(kBytesReservados - 5);
    p.I32(contadorAmenaza);
    p.U8(huidaLocal);
    p.Texto(posHuida);
    p.TextoVacio(); // armed animation set
    p.I32(esperaMontar);
    p.U8(saltarAvance);
    p.I32(modoAnterior);
    p.U8s(1);
    p.I32s(1);
}

// The steps part: the waiting order, the number of steps, each step as its kind and its own data,
// and last which one is active. Returns 1 on failure; steps already read stay in the list for
// Serializa to free.
int ComporAliadoScript::SerializaPasos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        LiberaPasos();
        ordenPendiente = Orden{};
    }
    s->SerializaInt32(grabar, ordenPendiente.tipo);
    if (s->HayError()) return 1;
    // The type is checked before the rest of the order is read or written, and a bad one is
    // cleared so that it is not left waiting.
    if (!TipoOrdenValido(ordenPendiente.tipo)) {
        s->MarcaError("pending order type out of range");
        ordenPendiente = Orden{};
        return 1;
    }
    if (SerializaOrden(grabar, s, ordenPendiente)) {
        if (!grabar) ordenPendiente = Orden{};
        return 1;
    }
    int32_t numero = pasos.GetNumElementos();
    s->SerializaInt32(grabar, numero);
    if (s->HayError()) return 1;
    // Bounds a damaged count before the loop. With 100 bytes left and at least 5 per step, 20
    // steps are the most that fit, so 21 is refused.
    if (!grabar && (numero < 0 || numero > s->GetRestante() / kMinBytesPasoAS)) {
        s->MarcaError("step count beyond the block");
        return 1;
    }
    if (grabar) {
        for (IteradorLista<AccionScript*> it(pasos); !it.IsFin(); it.Next()) {
            // The kind goes ahead of the step's data, because on load it tells which class to
            // create before that data can be read.
            int32_t tipo = it.Get()->GetTipo();
            s->SerializaInt32(1, tipo);
            if (it.Get()->Serializa(1, s, this)) return 1;
        }
    } else {
        for (int32_t i = 0; i < numero; i++) {
            int32_t tipo = 0;
            s->SerializaInt32(0, tipo);
            if (s->HayError()) return 1;
            AccionScript* paso =
                tipo >= 1 && tipo <= kMaxTipoPasoAS ? RegistroAS::Create(GetNombreAccionScript(tipo)) : nullptr;
            if (!paso) {
                s->MarcaError("saved step kind out of range");
                return 1;
            }
            // On failure the step is not in the list, so it is destroyed here.
            if (paso->Serializa(0, s, this) || !AddPaso(paso)) {
                RegistroAS::Destruye(paso);
                return 1;
            }
        }
    }
    int32_t hayActivo = pasoActivo ? 1 : 0;
    // The active step is saved by kind, not by position, and found again with FindPaso. This
    // relies on there being one step of each kind, since the first match is taken.
    int32_t tipoActivo = pasoActivo ? pasoActivo->GetTipo() : 0;
    s->SerializaInt32(grabar, hayActivo);
    if (hayActivo) s->SerializaInt32(grabar, tipoActivo);
    if (s->HayError()) return 1;
    if (!grabar && hayActivo) {
        pasoActivo = FindPaso(tipoActivo);
        if (!pasoActivo) {
            s->MarcaError("saved active step not in the list");
            return 1;
        }
    }
    return 0;
}
