// Foot traps and pit traps.
#include "Juego/AccionesUsuario/AUTrampas.h"

#include "Juego/AccionesUsuario/AUPonerSenuelo.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kTipoCepo = 71;
constexpr uint32_t kTipoPala = 72;
constexpr int32_t kSitioTrampa = 4;
constexpr float kSeparacionTrampa = 0.1f;
// 26 characters of unit token, three digits and "_T" make 31, so with the terminator the longest
// token exactly fills the 32-byte buffer of TokenFoso.
constexpr size_t kLargoTokenUnidad = 26;

// Both names are looked up together on the first call and kept in statics, so later calls only
// index the array.
int32_t IdAnimCepo(bool enTierra) {
    static const int32_t ids[2] = {FindIdAnimacion("SOLTAR"), FindIdAnimacion("SOLTAR_EN_TIERRA")};
    return ids[enTierra ? 1 : 0];
}

int32_t IdAnimExcavar() {
    static const int32_t id = FindIdAnimacion("EXCAVAR_TRAMPA_FOSO");
    return id;
}

// A missing unit or logical state counts as standing, which selects the plain SOLTAR animation.
bool DePieTrampas(const Bicho* b) { return !b || !b->estadoLogico || b->estadoLogico->actual == EL_NORMAL; }

// The order carries three floats at byte offsets 0, 4 and 8 and the floor polygon reference at 12.
// The polygon can be null, and PuedeCavar refuses that case.
PosMundo PuntoOrdenTrampas(const Orden& o) {
    return PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
}

// At the animation's default event point, or its first frame when it has none.
bool EnPuntoTrampa(const ComporUsuario* c, int32_t anim) {
    const ReproductorAnim* r = c ? c->GetReproductorAnim() : nullptr;
    // Without an animation player the action point is not reported. The trap or pit then comes
    // from Terminar, which acts if the put-down or the digging is still under way.
    if (!r) return false;
    return r->HasPuntoEvento(anim) ? r->IsEnEvento(anim, nullptr) : r->IsEnFrame(anim, 0);
}

// A word the parser reads back as it stands, or the text in quotes. Quotes, line breaks and
// control bytes cannot be written inside quotes and become '_'.
std::string PalabraLegible(const char* texto) {
    std::string s;
    // Null or empty text has to be written as a pair of quotes, or the field would have no word at
    // all and the next one would be read in its place.
    bool comillas = !texto || !texto[0];
    for (const char* p = texto ? texto : ""; *p; p++) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the < 0x20 test,
        // turning accented letters into '_'. The cast prevents that.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c < 0x20 || c == 0x7F) {
            s += '_';
            continue;
        }
        if (c == ' ' || c == '#' || c == '(' || c == ')' || c == '[' || c == ']') comillas = true;
        s += char(c);
    }
    if (!s.empty() && (s[0] == '.' || s[0] == '/' || s == "MACRO" || s == "ENDMACRO")) comillas = true;
    // For example, a b"c gives "a b_c" in quotes: the space asks for the quotes and the inner
    // quote has become '_'.
    return comillas ? "\"" + s + "\"" : s;
}

// A number as "%f" writes it in the C locale.
std::string NumeroFoso(float v) {
    // The longest finite float has 39 digits before the point; with a sign, the point and six
    // decimals that is 47 characters, so 64 are enough. to_chars writes no terminator, hence the
    // string is built from the range up to r.ptr.
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, double(v), std::chars_format::fixed, 6);
    return r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0.000000");
}

} // namespace

void TokenFoso(char (&token)[32], const char* tokenUnidad, int32_t numFosos) {
    char cifras[16];
    std::snprintf(cifras, sizeof cifras, "%.4d", numFosos);
    const size_t n = std::strlen(cifras);
    std::string t(tokenUnidad ? tokenUnidad : "");
    if (t.size() > kLargoTokenUnidad) t.resize(kLargoTokenUnidad);
    // Skips all but the last three characters. Count 7 is written "0007", n is 4 and one character
    // is skipped, so unit token UNIDAD gives UNIDAD007_T; count 1234 gives 234.
    t += cifras + (n > 3 ? n - 3 : 0);
    t += "_T";
    const size_t largo = t.size() < sizeof token ? t.size() : sizeof token - 1;
    std::memcpy(token, t.data(), largo);
    token[largo] = 0;
}

int TextoFoso(char* texto, size_t tamano, const char* token, const float pos[3], const char* escenario) {
    if (!texto || tamano == 0 || !pos) return -1;
    // The radius 12 written in this text equals kRadioFoso, with which Empieza searches for a free
    // place; change both together, or the pit will not match the room found for it.
    const std::string t = "   [    .TOKEN " + PalabraLegible(token) +
                          "    .COLORPUNTOLIBRETA OBJETO    .POS [ .XYZ ( " + NumeroFoso(pos[0]) + " " +
                          NumeroFoso(pos[1]) + " " + NumeroFoso(pos[2]) + " ) .ESC " + PalabraLegible(escenario) +
                          " ]    .HTIP TPFS    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 0 ] )   .ZONASELECCION ( "
                          "Charco [ .RADIO 12 ] )   .LISTAS ( SELE CHOC EJEC VISI )   .COMPORTAMIENTO ( "
                          "ComporTrampaFoso [ ] )    .ANIMADOR   (     Animador2d     [       .VOL ( Cilindro [ "
                          ".RADIO 12 .ALTURA 10 ] )       .ANI HOYO.AN2     ]   ) ] ";
    // Equal length is refused too, because the terminator needs one more byte. Nothing has been
    // written to texto at this point, and CreaFoso creates no pit on -1.
    if (t.size() >= tamano) return -1;
    std::memcpy(texto, t.c_str(), t.size() + 1);
    return int(t.size());
}

// --- AUPonerCepo ---

void AUPonerCepo::Limpia() {
    // Only forgets the data. Movement, animation, the motor flag and the action-in-progress byte
    // are put back by Terminar.
    estado = REPOSO;
    objetivo = nullptr;
    soltado = 0;
    posSoltar = PosMundo{};
}

int AUPonerCepo::Init(NodoMsb* definicion) {
    Limpia();
    // The returned id is not needed here; the call makes the name lookup happen at load instead of
    // at the first put-down.
    IdAnimCepo(false);
    return AccionUsuario::Init(definicion);
}

int AUPonerCepo::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

// The posture is read at each call, and Update uses this both to start the animation and to test
// its action point.
int32_t AUPonerCepo::GetAnimSoltar() const { return IdAnimCepo(!DePieTrampas(bicho)); }

void AUPonerCepo::Soltar() {
    // Update can come here on several ticks and an order can come here again, so the contenedor
    // test is what keeps a trap already out of any container from being dropped twice.
    if (!objetivo || !bicho || !objetivo->contenedor) return;
    const float p[3] = {posSoltar.x, posSoltar.y, posSoltar.z};
    bicho->DropContenidoEn(objetivo, p, posSoltar.poligono, bicho->escenario);
    objetivo->NotifyEvento(kEventoPuesto, reinterpret_cast<intptr_t>(bicho));
    soltado = 1;
}

void AUPonerCepo::Poner(const Orden& o) {
    // A new order during the put-down first finishes the old one. This must come before Limpia,
    // which forgets the trap and its place, and before the backpack search below, which then sees
    // the contents after the drop.
    if (estado == SOLTANDO) Soltar();
    compor->StopAnim();
    Limpia();
    Bicho* cepo = bicho->FindContenidoTipo(kTipoCepo);
    if (!cepo) {
        MarcaOrdenRechazada(bicho, 3);
        // Limpia has left estado at REPOSO, so this drops nothing. It is still needed to set the
        // motor flag back to 1 after an interrupted put-down.
        Terminar(TERMINA_PROPIA);
        return;
    }
    objetivo = cepo;
    compor->SetAccionEnCurso(1);
    const bool corriendo = o.valor == 1;
    // The search gives two places: parada, where the unit stops, and posSoltar, where the trap
    // goes.
    PosMundo parada;
    // A point nowhere near a floor, or no free place, ends the action; the action-in-progress
    // byte is cleared with it.
    if (!FindSitioSoltar(bicho, compor, cepo, PuntoOrdenTrampas(o), corriendo, parada, posSoltar)) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    if (compor->IrAPosDirecto(parada, corriendo, compor->TestGestorPostura()) == 0) {
        estado = ANDANDO;
        MarcaOrdenAceptada(bicho, 2);
    } else {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
    }
}

bool AUPonerCepo::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    if (o.tipo == V_PON_CEPO) {
        Poner(o);
        return true;
    }
    if (o.tipo != V_DEJA_DE_IR) return false;
    // Stopping during the animation still puts the trap down. Limpia then returns estado to
    // REPOSO, so the Terminar below does not try a second drop.
    if (estado == SOLTANDO) Soltar();
    compor->StopAnim();
    Limpia();
    Terminar(TERMINA_PROPIA);
    return true;
}

int AUPonerCepo::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor || estado == REPOSO) return 0;
    if (estado == ANDANDO) {
        const int32_t m = compor->GetEstadoMovimiento();
        if (m == GestorMovimiento::HECHO) {
            // The motor flag stays at 0 while the animation plays; Terminar sets it back to 1, so
            // every way out of SOLTANDO has to go through it.
            bicho->SetMotorFlag(0);
            compor->StartAnim(GetAnimSoltar());
            estado = SOLTANDO;
        } else if (m == GestorMovimiento::FALLIDO) {
            Terminar(TERMINA_PROPIA);
        }
        return 0;
    }
    // Tested on each tick, before the end of the animation is looked at. If the action point is
    // missed, soltado is still 0 and Terminar makes the drop.
    if (EnPuntoTrampa(compor, GetAnimSoltar())) Soltar();
    const int32_t a = compor->GetEstadoAnim();
    if (a == ReproductorAnim::TERMINADA || a == ReproductorAnim::PARADA) {
        MarcaObjetivo(bicho, 4);
        Terminar(TERMINA_PROPIA);
    }
    return 0;
}

void AUPonerCepo::Terminar(int32_t razon) {
    // Has to come first, since Limpia at the end clears the trap and posSoltar. An end while still
    // walking leaves the trap in the backpack.
    if (estado == SOLTANDO && !soltado) Soltar();
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
        // On death the animation is left alone; the other reasons stop it.
        if (razon != TERMINA_MUERTE) compor->StopAnim();
    }
    if (bicho) bicho->SetMotorFlag(1);
    Limpia();
}

void AUPonerCepo::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (bicho && bicho->contenido && bicho->contenido->FindTipo(kTipoCepo)) e.p.flagsObjetos2 |= 0x1000;
}

int AUPonerCepo::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    // The same calls write and read, so their order is the saved format: moving one makes existing
    // saves unreadable.
    s->SerializaInt32(grabar, estado);
    int fallo = SerializaRefBicho(grabar, objetivo, s);
    s->SerializaUint8(grabar, soltado);
    fallo |= SerializaPosMundo(grabar, posSoltar, s);
    // These range tests apply to loading only. An active state without a trap is refused as well:
    // estado 1 with an empty reference returns 1, while estado 0 with an empty reference loads.
    if (fallo || s->HayError() ||
        (!grabar && (estado < REPOSO || estado > SOLTANDO || soltado > 1 || (estado != REPOSO && !objetivo)))) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    return 0;
}

// --- AUExcavarTrampaFoso ---

void AUExcavarTrampaFoso::Limpia() {
    // numFosos is left out on purpose of the reset: it must go on counting from one dig to the
    // next, so that each new pit gets the next number in its token.
    estado = REPOSO;
    hecho = 0;
    posCavar = posFoso = PosMundo{};
}

int AUExcavarTrampaFoso::Init(NodoMsb* definicion) {
    Limpia();
    numFosos = 0;
    IdAnimExcavar();
    return AccionUsuario::Init(definicion);
}

int AUExcavarTrampaFoso::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

// Asked when the order arrives, on each tick of the walk and again before digging starts, so
// losing the shovel on the way ends the action.
bool AUExcavarTrampaFoso::PuedeCavar(const PoligonoSuelo* suelo) const {
    return suelo && (suelo->flags & kSueloExcavable) && bicho && bicho->HasContenidoTipo(kTipoPala);
}

void AUExcavarTrampaFoso::Empieza(const Orden& o) {
    const PosMundo punto = PuntoOrdenTrampas(o);
    if (!PuedeCavar(punto.poligono)) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    posCavar = punto;
    compor->SetAccionEnCurso(1);
    const int32_t modo = compor->GetModoMovimientoB();
    const bool corriendo = o.valor == 1;
    PosMundo admitida;
    if (GetPosicionAdmisibleOpciones(punto, bicho, modo, compor->GetCapacidadesB(corriendo), admitida))
        posCavar = admitida;
    const float destino[3] = {punto.x, punto.y, punto.z};
    float aproximacion[3] = {}, lugar[3] = {};
    // Both polygons start null and tell the outcome: the search's return value is not used, and if
    // either is still null afterwards the order is refused.
    PoligonoSuelo* polAproximacion = nullptr;
    PoligonoSuelo* polLugar = nullptr;
    uint32_t angulo = 0;
    FindPosicionLibreRadio(bicho, kRadioFoso, modo, destino, punto.poligono, kSitioTrampa, aproximacion,
                           &polAproximacion, &angulo, lugar, &polLugar, kSeparacionTrampa);
    posCavar = PosMundo{aproximacion[0], aproximacion[1], aproximacion[2], polAproximacion};
    posFoso = PosMundo{lugar[0], lugar[1], lugar[2], polLugar};
    if (polAproximacion && polLugar &&
        compor->IrAPosDirectoB(posCavar.x, posCavar.y, posCavar.z, posCavar.poligono, corriendo, 0) == 0) {
        estado = ANDANDO;
        // Marks the shovel as in use from the start of the walk. Terminar takes the mark off.
        FindContenidoMarca(bicho, kTipoPala, 1);
        MarcaOrdenAceptada(bicho, 2);
    } else {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
    }
}

bool AUExcavarTrampaFoso::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    if (o.tipo == V_EXCAVA_TRAMPA_FOSO) {
        // A dig under way is not restarted: the order is reported as not handled. In the other
        // states Empieza simply replaces the point and the walk.
        if (estado == CAVANDO) return false;
        Empieza(o);
        return true;
    }
    if (o.tipo != V_DEJA_DE_IR) return false;
    // A walking unit is told to abort and PARANDO waits for the movement to report its end. The
    // other states end at once, and in CAVANDO that still makes the pit.
    if (estado == ANDANDO) {
        compor->AbortaMovimiento();
        estado = PARANDO;
    } else {
        Terminar(TERMINA_PROPIA);
    }
    return true;
}

int AUExcavarTrampaFoso::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor || estado == REPOSO) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (!PuedeCavar(posCavar.poligono) || m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                // A crouched or lying unit is told to stand, and LLEGADO waits for the movement
                // manager to report HECHO before digging. A unit already standing starts on the
                // next update.
                if (!DePieTrampas(bicho)) compor->CambiarPostura(0, nullptr);
                estado = LLEGADO;
            }
            break;
        case LLEGADO:
            if (m == GestorMovimiento::FALLIDO || !PuedeCavar(posCavar.poligono)) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                bicho->SetMotorFlag(0);
                compor->StartAnim(IdAnimExcavar());
                estado = CAVANDO;
            }
            break;
        case CAVANDO:
            // Can be true on more than one tick; hecho limits it to one pit and one use of the
            // shovel.
            if (EnPuntoTrampa(compor, IdAnimExcavar())) CreaFoso();
            if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) Terminar(TERMINA_PROPIA);
            break;
        case PARANDO:
            if (m == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUExcavarTrampaFoso::CreaFoso() {
    if (hecho || !bicho) return;
    char token[32];
    // The count is used before it goes up, so a unit's first pit has number 000.
    TokenFoso(token, bicho->GetNombreToken(), numFosos);
    numFosos++;
    const char* escenario = g_Mundo ? g_Mundo->GetNombreEscenario(bicho->escenario) : nullptr;
    const float p[3] = {posFoso.x, posFoso.y, posFoso.z};
    char texto[1024];
    if (TextoFoso(texto, sizeof texto, token, p, escenario ? escenario : "") > 0)
        if (Bicho* foso = CreaDesdeDescripcion(texto)) foso->AddGraficoEscena();
    // Set even if the text did not fit or no pit came out of it, so a dig makes one attempt and
    // Terminar does not repeat it.
    hecho = 1;
    Bicho* pala = bicho->FindContenidoTipo(kTipoPala);
    // The first data word holds the uses left. From 2 it drops to 1 and the shovel stays; from 1
    // it drops to 0 and the shovel is removed. A shovel without type data does not wear.
    if (pala && pala->datosTipo && --pala->datosTipo->palabras[0] <= 0) RetiraGastado(pala);
}

void AUExcavarTrampaFoso::Terminar(int32_t razon) {
    // The mark comes off before CreaFoso, which may remove the shovel on its last use.
    if (Bicho* pala = bicho ? bicho->FindContenidoTipo(kTipoPala) : nullptr) MarcaContenido(bicho, pala, 0);
    // Needs posFoso and hecho, so it must run before Limpia. If the pit was already made, hecho
    // turns the call into nothing.
    if (estado == CAVANDO) CreaFoso();
    if (compor) {
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    if (bicho) bicho->SetMotorFlag(1);
    Limpia();
}

void AUExcavarTrampaFoso::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (bicho && bicho->contenido && bicho->contenido->FindTipo(kTipoPala)) e.p.flagsObjetos2 |= 0x2000;
}

int AUExcavarTrampaFoso::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Limpia();
        // Limpia keeps the count, so a load has to clear it separately.
        numFosos = 0;
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    int fallo = SerializaPosMundo(grabar, posCavar, s);
    s->SerializaUint8(grabar, hecho);
    // Saved so that pits dug after a load carry on the numbering instead of reusing the tokens of
    // earlier ones.
    s->SerializaInt32(grabar, numFosos);
    fallo |= SerializaPosMundo(grabar, posFoso, s);
    if (fallo || s->HayError() || (!grabar && (estado < REPOSO || estado > PARANDO || hecho > 1 || numFosos < 0))) {
        if (!grabar) {
            Release();
            Limpia();
            numFosos = 0;
        }
        return 1;
    }
    return 0;
}
