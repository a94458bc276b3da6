// The door behaviour: configuration, the passage flags, events, the swing state machine and the
// saved form.
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/LecturaPaso.h"
#include "Juego/Comportamientos/ZonaSeleccionPaso.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/ZonaPuerta.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"
#include "utils/ClaveCuatro.h"

#include <cmath>
#include <cstring>

namespace {

// Bit 0 of a door's entry in the world's door-state table: locked by the map.
constexpr int32_t kBitCandado = 0x1;

struct ValorTexto {
    const char* texto;
    int32_t valor;
};

constexpr ValorTexto kTiposPuerta[] = {
    {"PUERTA", 0}, {"TRAMPILLA_SUBMARINA", 1},       {"PASO_ENTRE_INTERIORES", 2}, {"AGUJERO", 3},
    {"AVION", 4},  {"PUERTA_SUBMARINA_AGACHADO", 5}, {"PUERTA_ACUATICA", 6},       {"PUERTA_ESCALA", 7},
};
constexpr ValorTexto kModosEntrar[] = {{"ANDAR", 1}, {"BUCEAR", 2}, {"AGACHARSE", 3}, {"NADAR", 4}};

// The comparison is exact and case-sensitive. A text missing from the table gives porDefecto, so
// with the 0 that Init passes, an unknown TIPO_PUERTA reads the same as "PUERTA", while an unknown
// MODO_AL_ENTRAR gives 0, a value no entry in kModosEntrar has.
template <std::size_t N> int32_t BuscaValor(const ValorTexto (&tabla)[N], const char* texto, int32_t porDefecto) {
    for (const ValorTexto& v : tabla)
        if (std::strcmp(v.texto, texto) == 0) return v.valor;
    return porDefecto;
}

// Angles are unsigned 32-bit fractions of a turn: 2^32 would be a full circle, so 0x40000000 gives
// pi/2. Sums that overflow simply wrap round the circle, and the angle arithmetic below relies on
// that.
double Radianes(uint32_t a) { return double(a) * (6.283185307179586 / 4294967296.0); }

bool Bytes(int grabar, StreamGrabacion* s, void* p, int32_t n) {
    s->Serializa(grabar, p, n);
    return !s->HayError();
}

// Keeps the padding bytes of the saved layout: zeros go out when saving, and whatever is read back
// is dropped. The buffer holds 4 bytes, so n must not exceed 4.
bool Relleno(int grabar, StreamGrabacion* s, int32_t n) {
    uint8_t cero[4] = {};
    s->Serializa(grabar, cero, n);
    return !s->HayError();
}

bool Cuenta(int grabar, StreamGrabacion* s, int32_t& n, int32_t bytesCada) {
    return SerializaCuenta(grabar, s, n, bytesCada, ComporPuerta::kMaxLista);
}

// The count goes first, bounded by kMaxLista through Cuenta. On loading, the vector is sized with
// nulls before the loop so that each reference is filled in place; a failure midway leaves the
// remaining entries null and returns false.
bool SerializaListaPuerta(int grabar, StreamGrabacion* s, std::vector<Bicho*>& v) {
    int32_t n = int32_t(v.size());
    if (!Cuenta(grabar, s, n, 4)) return false;
    if (!grabar) v.assign(std::size_t(n), nullptr);
    for (Bicho*& b : v)
        if (SerializaRefBicho(grabar, b, s)) return false;
    return true;
}

// A door whose map lock is gone leaves no padlock mark in the world's door-state table, which the
// transfers read.
void PublicaCandado(const Bicho* puerta, bool cerrada) {
    // This can clear the mark but not set it: a door that is still locked returns here untouched.
    // For example, marks 0x13 become 0x12, and the other bits of the entry survive.
    if (!g_Mundo || !puerta || cerrada) return;
    const int32_t marcas = g_Mundo->GetEstadoPuerta(puerta->GetNombreToken());
    if (marcas & kBitCandado) g_Mundo->SetEstadoPuerta(puerta->GetNombreToken(), marcas & ~kBitCandado);
}

} // namespace

// The head is separate from SerializaBloque because Serializa puts the sector reference between
// the two. The padding byte brings the head to 4 bytes: 1 + 1 + 2.
bool DatosPuerta::SerializaCabeza(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, tienePos);
    Relleno(grabar, s, 1);
    s->SerializaUint16(grabar, flags);
    return !s->HayError();
}

// The order of the fields is the saved format, the same for reading and writing, so a field moved
// or inserted here makes existing saves unreadable. The padding rounds the byte groups to
// multiples of four: 9 + 3 and 7 + 1.
bool DatosPuerta::SerializaBloque(int grabar, StreamGrabacion* s) {
    SerializaFloats(grabar, s, pos, 3);
    s->SerializaInt32(grabar, escenario);
    s->SerializaUint32(grabar, angulo);
    for (uint8_t* b : {&abierta, &cerradaSoplete, &cerradaMapa, &cerradaEntera, &forzableAhora, &forzable,
                       &soloAgachado, &soloCanijos, &abiertaFija})
        s->SerializaUint8(grabar, *b);
    Relleno(grabar, s, 3);
    for (int32_t* v : {&modoEntrar, &tipoPuerta, &animAntes, &animDespues}) s->SerializaInt32(grabar, *v);
    for (uint8_t* b : {&tieneMejorAngulo, &mirarATraves, &derribada, &derribable, &buscadorNoEncuentra,
                       &alarmarAlForzar, &mejorAnguloForzado})
        s->SerializaUint8(grabar, *b);
    Relleno(grabar, s, 1);
    s->SerializaUint32(grabar, mejorAngulo);
    return !s->HayError();
}

ComporPuerta::~ComporPuerta() {
    // The qualified call names this class's version explicitly, since virtual dispatch in a
    // destructor would not reach a further derived one anyway. It takes the vision volumes out of
    // the world before the members that own them are destroyed.
    if (activo) ComporPuerta::Libera();
    DestroyBase();
}

// Gives a known starting state to Init, to a load and to a failed Serializa. The volumes go first
// because the world holds plain pointers to them. The owner in bicho is left alone, so callers
// that want it gone must clear it themselves.
void ComporPuerta::ResetCampos() {
    QuitaVolumenes();
    tieneMarco = 0;
    animar = 1;
    radioCharco = 0;
    std::memset(posCharco, 0, sizeof posCharco);
    estado = REPOSO;
    idZona = -1;
    zona = nullptr;
    ticksGiro = 0;
    interior = 0;
    std::memset(animacion, 0, sizeof animacion);
    std::memset(cambioMapa, 0, sizeof cambioMapa);
    objetoCambioMapa = -1;
    angulosHoja[0] = angulosHoja[1] = 0;
    anguloAbierta = 0;
    ancho = alto = grosor = 0;
    std::memset(posGrafico, 0, sizeof posGrafico);
    std::memset(marco, 0, sizeof marco);
    doble = forzada = 0;
    abriendo = 1;
    alarmaSonando = 0;
    codigoAlarma = ticksAlarma = loopAlarma = 0;
    alturaZonaSel = 0;
    ticksSostenida = 0;
    numHojas = 1;
    datos = DatosPuerta{};
    aproximaciones.clear();
    otrosBichos.clear();
    bichoRetenido = nullptr;
    ruidoAlarma = nullptr;
    numUsuarios = 0;
    derriboPendiente = 0;
    hojasCargadas = 0;
    for (ObjetoGrafico& h : hojas) h.Libera();
    cajaSeleccion = 0;
    alturaSel = anchuraSel = despAtras = despAltura = 0;
}

// Reads the configuration into the fields; nothing is placed in the world yet, as the owner
// arrives with SetBicho and the leaves are made in PostInit. A null node leaves the defaults of
// ResetCampos and counts as success; a nonzero return is an error.
int ComporPuerta::Init(NodoMsb* p) {
    if (int r = Compor::Init(p)) return r;
    ResetCampos();
    if (!p) return 0;
    // The explicit selection box applies just to doors without a graphic position. With
    // POS_GRAFICO present these tags are ignored and CreaZonaSeleccion derives the zone from the
    // leaf.
    if (!p->FindTag("POS_GRAFICO") && p->FindTag("ALTURA_SEL")) {
        cajaSeleccion = 1;
        alturaSel = p->GetIntTag("ALTURA_SEL", 0);
        anchuraSel = p->GetIntTag("ANCHURA_SEL", 0);
        despAtras = p->GetIntTag("DESP_ATRAS", 0);
        despAltura = p->GetIntTag("DESP_ALTURA", 0);
    }
    alturaZonaSel = p->GetFloatTag("ALTURA_ZONASEL", 0);
    doble = p->GetBoolTag("DOBLE", false);
    numHojas = doble ? 2 : 1;
    p->GetCadenaTag("ABI", animacion[0], kLargoAnimacion, "");
    p->GetCadenaTag("ABI_DOBLE", animacion[1], kLargoAnimacion, "");
    // A double door that names no second animation reuses the first, so CreaHojas has a name for
    // both leaves.
    if (doble && !animacion[1][0]) std::memcpy(animacion[1], animacion[0], sizeof animacion[1]);
    ancho = p->GetIntTag("ANCHO", 0);
    alto = p->GetIntTag("ALTO", 0);
    grosor = p->GetIntTag("GROSOR", 0);
    LeeVector(p, "POS_GRAFICO", posGrafico[0]);
    if (doble) LeeVector(p, "POS_GRAFICO_DOBLE", posGrafico[1]);
    interior = p->GetBoolTag("EN_INTERIOR", false);
    if (const NodoMsb* m = p->FindTag("MARCO_PUERTA")) {
        const NodoMsb* p1 = m->FindTag("MARCO_P1");
        const NodoMsb* p2 = m->FindTag("MARCO_P2");
        const NodoMsb* h = m->FindTag("ALTURA_MARCO");
        // The frame needs its two base points and a height; if one is missing, tieneMarco stays 0.
        // The corners run round the rectangle: P1, P2, P2 raised, P1 raised. With a height of 200,
        // corners 2 and 3 are copies with 200 added to z.
        if (p1 && p2 && h) {
            tieneMarco = 1;
            p1->GetVector3(marco[0][0], marco[0][1], marco[0][2]);
            p2->GetVector3(marco[1][0], marco[1][1], marco[1][2]);
            float altura = m->GetFloatTag("ALTURA_MARCO", 1.0f);
            std::memcpy(marco[2], marco[1], sizeof marco[2]);
            std::memcpy(marco[3], marco[0], sizeof marco[3]);
            marco[2][2] += altura;
            marco[3][2] += altura;
        }
    }
    char texto[64] = {};
    p->GetCadenaTag("MODO_AL_ENTRAR", texto, 40, "");
    datos.modoEntrar = BuscaValor(kModosEntrar, texto, 0);
    // Bit 0 reverses the opening side. PostInit reads it for the leaf angles and CreaZonaSeleccion
    // for the direction of the leaf line.
    if (p->GetBoolTag("INVERTIR_ANGULO_APERTURA", false)) datos.flags |= 1;
    LeePosPaso(p, datos);
    datos.cerradaSoplete = p->GetBoolTag("ABRIBLE_CON_SOPLETE", false);
    if (datos.cerradaSoplete) p->GetCadenaTag("CAMBIO_MAPA", cambioMapa, kLargoCambioMapa, "");
    // This is the fixed half of the permission. EV_FORZAR also wants forzableAhora, which PostInit
    // takes from the world's door-state table.
    datos.forzable = p->GetBoolTag("FORZABLE", false);
    p->GetCadenaTag("TIPO_PUERTA", texto, 32, "");
    datos.tipoPuerta = BuscaValor(kTiposPuerta, texto, 0);
    datos.soloAgachado = p->GetBoolTag("SOLO_AGACHADO", false);
    datos.soloCanijos = p->GetBoolTag("SOLO_CANIJOS", false);
    datos.mirarATraves = p->GetBoolTag("SE_PUEDE_MIRAR_A_TRAVES", false);
    datos.buscadorNoEncuentra = p->GetBoolTag("BUSCADOR_NO_ENCUENTRA", false);
    datos.derribable = !p->GetBoolTag("TIPO_NO_DERRIBABLE", false);
    datos.alarmarAlForzar = p->GetBoolTag("ALARMAR_AL_FORZAR", false);
    p->GetCadenaTag("ANIM_ANTES_ENTRAR", texto, 60, "");
    datos.animAntes = std::strcmp(texto, "TIRARSE_POR_TRAMPILLA") == 0 ? 0
                      : std::strcmp(texto, "ABRIR_ESCOTILLA") == 0     ? 1
                                                                       : 2;
    p->GetCadenaTag("ANIM_DESPUES_ENTRAR", texto, 60, "");
    datos.animDespues = std::strcmp(texto, "BAJADA_TOBOGAN") == 0 ? 0 : 1;
    animar = p->GetBoolTag("ANIMAR", true);
    if (p->FindTag("POS_CHARCO")) {
        LeeVector(p, "POS_CHARCO", posCharco);
        radioCharco = p->GetIntTag("RADIO_CHARCO", 0);
    }
    // The alarm needs its duration and sound code from the global parameters. Without them the
    // option is switched off, so Fuerza does not start a sound with no code.
    if (datos.alarmarAlForzar) {
        if (g_ParametrosGlobales) {
            ticksAlarma = g_ParametrosGlobales->GetParametroInt("PUERTA_TICKS_SONANDO_ALARMA", 0);
            const char* fli = g_ParametrosGlobales->GetParametroCadena("PUERTA_FLI_ALARMA", "");
            uint32_t c = 0;
            // Packs up to four characters with the first in the highest byte: "ABCD" becomes
            // 0x41424344. A shorter text stops at its terminator and leaves the low bytes zero.
            for (int i = 0; i < 4 && fli && fli[i]; i++) c |= uint32_t(uint8_t(fli[i])) << (24 - 8 * i);
            codigoAlarma = int32_t(c);
        } else {
            datos.alarmarAlForzar = 0;
        }
    }
    // These are the three codes that Sonido is called with in this behaviour. A sound that fails
    // to preload makes the whole Init fail.
    for (const char(*c)[5] : {&"ABPT", &"CEPU", &"PTZO"})
        if (int r = PrecargaSonido(ClaveCuatro(*c))) return r;
    return 0;
}

// Ties the door to its entity. datosTipo points into this object rather than at a copy, so the
// entity must not use it after the behaviour is gone. CalculaPuntos comes after the base call
// because it reads the position and polygon from bicho.
int ComporPuerta::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    if (g_Mundo)
        if (Escenario* e = g_Mundo->GetEscenario(dueno->escenario)) e->AddPuerta(dueno);
    dueno->tipo = 2;
    dueno->datosTipo = &datos;
    dueno->flagsControl |= 0x40;
    dueno->flagsVisibilidad |= kVisibleComoPaso;
    dueno->flagsB |= 0x4;
    CalculaPuntos();
    return 0;
}

// Works out two standing points: datos.frente beside the far end of the leaf, and datos.delante 12
// units from the entity along its facing. Without an animation there is no leaf to measure from,
// so frente falls back to the entity's own position.
void ComporPuerta::CalculaPuntos() {
    Bicho* b = bicho;
    auto Coloca = [b](PosMundo& out, const float p[3]) {
        // The entity's own position is written first as the fallback. It stays if the entity has
        // no polygon or sector, or if no floor polygon is found for the target; otherwise the
        // height comes from the floor and not from p.
        out = PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono};
        Sector* sec = b->poligono ? b->poligono->GetSector() : nullptr;
        PoligonoSuelo* pol = sec ? sec->FindPoligonoDesde(b->pos, p, b->poligono) : nullptr;
        if (!pol) return;
        out = PosMundo{p[0], p[1], pol->GetAlturaEn(p[0], p[1]), pol};
    };
    if (animacion[0][0]) {
        const uint32_t hoja = b->angulo + (interior ? uint32_t(0) - kCuartoVuelta : kCuartoVuelta);
        // Across the leaf, a quarter turn from it.
        double d = Radianes(hoja);
        // The two quarter turns cancel, so this direction equals the entity's angle. For an
        // exterior door at angle 0 with ancho 80 and grosor 10, the point lies 80 along y and 10 /
        // 2 + 12 = 17 along x from the graphic position.
        double l = Radianes(hoja + (interior ? kCuartoVuelta : uint32_t(0) - kCuartoVuelta));
        double lado = grosor / 2.0 + 12.0;
        float p[3] = {float(posGrafico[0][0] + ancho * std::cos(d) + lado * std::cos(l)),
                      float(posGrafico[0][1] + ancho * std::sin(d) + lado * std::sin(l)), posGrafico[0][2]};
        Coloca(datos.frente, p);
    } else {
        datos.frente = PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono};
    }
    double a = Radianes(b->angulo);
    float q[3] = {float(b->pos[0] + 12.0 * std::cos(a)), float(b->pos[1] + 12.0 * std::sin(a)), b->pos[2]};
    Coloca(datos.delante, q);
}

// Undoes SetBicho and PostInit: the door leaves its scenario's list and gives back its polygon
// slot. This uses bicho, so it has to come before the base class detaches it.
void ComporPuerta::QuitaBicho() {
    if (bicho && g_Mundo) {
        if (Escenario* e = g_Mundo->GetEscenario(bicho->escenario)) e->QuitaPuerta(bicho);
        g_Mundo->DesocupaPoligono(bicho);
    }
    SueltaDuenoPaso(&datos);
    Compor::QuitaBicho();
}

// Runs once the entity is in place and builds what depends on the world: marks, zone, leaves,
// volumes and selection.
void ComporPuerta::PostInit() {
    if (!bicho) return;
    // Four bits of the table entry seed the flags: 0x1 locked, 0x2 forceable now, 0x10 open, 0x40
    // fixed open. An entry of 0x12 therefore gives an open, forceable, unlocked door. With no
    // world they all start clear.
    int32_t marcas = g_Mundo ? g_Mundo->GetEstadoPuerta(bicho->GetNombreToken()) : 0;
    datos.cerradaMapa = (marcas & 0x1) != 0;
    datos.forzableAhora = (marcas & 0x2) != 0;
    datos.abierta = (marcas & 0x10) != 0;
    datos.abiertaFija = (marcas & 0x40) != 0;
    bicho->visiblePermitido = 1;
    zona = g_Mundo ? g_Mundo->CreaZonaPuerta(bicho->escenario, bicho->pos, kRadioZona, 1.0f) : nullptr;
    idZona = zona ? zona->clave : -1;
    datos.yo = bicho;
    // The restrictions are ORed into the twin, so this step can add a lock or a size limit there
    // but cannot remove one.
    if (ComporPuerta* g = Gemela()) {
        DatosPuerta& o = g->datos;
        o.cerradaSoplete |= datos.cerradaSoplete;
        o.cerradaMapa |= datos.cerradaMapa;
        o.soloAgachado |= datos.soloAgachado;
        o.soloCanijos |= datos.soloCanijos;
    }
    // The door takes its polygon's door slot.
    if (g_Mundo) g_Mundo->OcupaPoligono(bicho);
    if (animacion[0][0]) {
        uint32_t a = bicho->angulo;
        // The closed angle is the entity's angle, half a turn more unless bit 0 is set, and a
        // quarter turn forward for exterior doors or back for interior ones. An exterior door at
        // angle 0 without the bit gets 0x80000000 + 0x40000000 = 0xC0000000, and its open angle
        // wraps round to 0.
        if (!(datos.flags & 1)) a += 0x80000000u;
        a += interior ? uint32_t(0) - kCuartoVuelta : kCuartoVuelta;
        angulosHoja[0] = angulosHoja[1] = a;
        anguloAbierta = a + kCuartoVuelta;
        // CreaVolumenes tests hojasCargadas and copies the leaf angles, so both must be set before
        // it is called.
        hojasCargadas = CreaHojas() ? 1 : 0;
        CreaVolumenes();
    }
    CreaZonaSeleccion();
    // A fixed-open door stays out of the selectable list, matching what AbreSimple does while the
    // game runs.
    if (g_Mundo && !datos.abiertaFija) g_Mundo->AddBichoAListas(bicho, LISTA_SELE);
}

// Rebuilds what the save does not carry. The zone pointer is found again from its saved key, the
// entity is pointed back at datos, and the vision volumes are made anew from the loaded leaf
// angles.
void ComporPuerta::PostCargaPartida() {
    if (!bicho) return;
    bicho->tipo = 2;
    bicho->datosTipo = &datos;
    zona = g_Mundo && idZona >= 0 ? g_Mundo->FindZonaPuerta(idZona) : nullptr;
    hojasCargadas = hojas[0].creado;
    if (hojasCargadas) ColocaHojas();
    if (hojasCargadas) CreaVolumenes();
    PublicaCandado(bicho, datos.cerradaMapa);
}

// Picks the selection zone by precedence: a puddle radius wins, then the explicit box, and
// otherwise the zone is computed from the leaf so that it covers the doorway wherever the entity
// stands relative to it.
void ComporPuerta::CreaZonaSeleccion() {
    const uint32_t angulo = bicho->angulo;
    if (radioCharco) {
        bicho->SetZonaSeleccionCharco(radioCharco);
        if (bicho->zonaSeleccion) std::memcpy(bicho->zonaSeleccion->pos, posCharco, sizeof posCharco);
        return;
    }
    const uint8_t fuera = interior ? 0 : 1;
    if (cajaSeleccion) {
        PonZonaLinExtru(bicho, float(alturaSel), float(anchuraSel), float(anchuraSel), float(despAltura),
                        float(despAtras), angulo, fuera);
        return;
    }
    // The leaf line from the hinge H to its end E, the foot F of the entity's perpendicular on it
    // and the entity's signed distance s from it.
    const double w = double(ancho) * (doble ? 2 : 1);
    // Only an interior door without the reversed side has its leaf line run a quarter turn back
    // from the entity's angle; the other combinations run it forward.
    const bool haciaDentro = interior && !(datos.flags & 1);
    const double b = Radianes(angulo + (haciaDentro ? uint32_t(0) - kCuartoVuelta : kCuartoVuelta));
    const double h[2] = {posGrafico[0][0], posGrafico[0][1]};
    const double e[2] = {h[0] + w * std::cos(b), h[1] + w * std::sin(b)};
    const double d[2] = {e[0] - h[0], e[1] - h[1]};
    const double q[2] = {bicho->pos[0] - h[0], bicho->pos[1] - h[1]};
    // Take H = (0,0), an exterior door at angle 0, a width of 80 and the entity at (10,30). E is
    // (0,80), l2 = 6400, punto = 2400 and cruz = -800, so u = 0.375 and s = -10. F is then (0,30),
    // which splits the leaf into hf = 30 and fe = 50.
    const double l2 = d[0] * d[0] + d[1] * d[1];
    const double punto = q[0] * d[0] + q[1] * d[1];
    const double cruz = d[0] * q[1] - d[1] * q[0];
    // With a width of zero l2 is 0, but so are punto and cruz, so these tests also keep the
    // divisions from running on zero.
    const double u = punto != 0 ? punto / l2 : 0;
    const double s = cruz != 0 ? cruz / std::sqrt(l2) : 0;
    const double f[2] = {h[0] + u * d[0], h[1] + u * d[1]};
    const float hf = float(std::hypot(h[0] - f[0], h[1] - f[1]));
    const float fe = float(std::hypot(f[0] - e[0], f[1] - e[1]));
    // An interior door passes the two stretches in swapped order, and the sign of the distance
    // follows the opening side. The exterior case passes -s, which is 10 in the example above.
    if (!interior)
        PonZonaLinExtru(bicho, float(alto), hf, fe, alturaZonaSel, float(-s), angulo, 1);
    else
        PonZonaLinExtru(bicho, float(alto), fe, hf, alturaZonaSel, float((datos.flags & 1) ? -s : s), angulo, 0);
}

// True means that at least the first leaf exists: Crea returns nonzero on failure, and a failure
// on the second leaf still counts as loaded.
bool ComporPuerta::CreaHojas() {
    for (int i = 0; i < numHojas; i++) {
        ObjetoGrafico& h = hojas[i];
        if (h.Crea(bicho->escenario, animacion[i], interior ? ObjetoGrafico::SOMBRA_NORMAL : ObjetoGrafico::SIN_SOMBRA))
            return i > 0;
        // The leaf's collision volume: a cylinder of its width and height.
        h.SetCilindro(ancho, alto);
        h.SetLuces(0xFF);
    }
    ColocaHojas();
    return true;
}

void ComporPuerta::ColocaHojas() {
    for (int i = 0; i < 2; i++)
        if (hojas[i].creado) hojas[i].SetPosicion(posGrafico[i], angulosHoja[i]);
}

void ComporPuerta::LucesHojas(uint8_t luces) {
    if (!hojasCargadas) return;
    for (ObjetoGrafico& h : hojas)
        if (h.creado) h.SetLuces(luces);
}

// Gives the leaves of interior doors a shape that blocks sight. Old volumes are removed first, so
// calling it again replaces them instead of registering duplicates.
void ComporPuerta::CreaVolumenes() {
    QuitaVolumenes();
    if (!interior || !hojasCargadas || !bicho) return;
    for (int i = 0; i < numHojas; i++) {
        // Mirrored for the second leaf.
        float s = i == 0 ? 1.0f : -1.0f;
        // With ancho 80 the first outline spans x from -5 to 79 and y from -4 to 4. Negating both
        // coordinates is a half turn, so the second outline keeps the same vertex winding.
        Vertice2D v[4] = {{-5 * s, -4 * s}, {(ancho - 1) * s, -4 * s}, {(ancho - 1) * s, 4 * s}, {-5 * s, 4 * s}};
        auto vol = std::make_unique<VolumenEspecial>();
        if (vol->forma.SetContorno(float(alto), 4, v)) continue;
        vol->flags = VolumenEspecial::kBloqueaVision;
        vol->sector = bicho->escenario;
        std::memcpy(vol->pos, posGrafico[i], sizeof vol->pos);
        vol->angulo = angulosHoja[i];
        // The world receives a plain pointer while volumenes keeps ownership. That is why
        // QuitaVolumenes unregisters a volume before it resets the unique_ptr.
        if (g_Mundo) g_Mundo->AddVolumenEspecial(vol.get());
        volumenes[i] = std::move(vol);
    }
}

void ComporPuerta::QuitaVolumenes() {
    for (auto& v : volumenes) {
        if (v && g_Mundo) g_Mundo->QuitaVolumenEspecial(v.get());
        v.reset();
    }
}

void ComporPuerta::Libera() {
    if (activo) {
        aproximaciones.clear();
        datos.aproximandose.clear();
        QuitaVolumenes();
    }
    Compor::Libera();
}

// Gives null both when there is no twin and when the twin's behaviour is not a ComporPuerta, so
// datos.gemela can be set while this returns null. Callers check the two separately.
ComporPuerta* ComporPuerta::Gemela() const {
    return datos.gemela ? dynamic_cast<ComporPuerta*>(datos.gemela->GetComportamiento()) : nullptr;
}

void ComporPuerta::ResetCaminos() {
    ResetContadoresCaminos();
    PathTool::AvisaCambioTodos(bicho);
}

// Does nothing if either door of the pair already has a mark. Otherwise both are marked open
// together and leave the selectable list; the leaves are not turned here, as that is the work of
// Acciona and Update.
void ComporPuerta::Abre() {
    ComporPuerta* g = Gemela();
    if (datos.AlgunaMarca() || (g && g->datos.AlgunaMarca())) return;
    datos.abierta = 1;
    if (g) g->datos.abierta = 1;
    if (g_Mundo) {
        g_Mundo->QuitaBichoDeListas(bicho, LISTA_SELE);
        if (datos.gemela) g_Mundo->QuitaBichoDeListas(datos.gemela, LISTA_SELE);
    }
}

// Clears just the abierta mark on the pair. Others may remain, which is why the marks are tested
// again at the end and the paths are reset only when neither door has one left.
void ComporPuerta::Cierra() {
    ComporPuerta* g = Gemela();
    if (!datos.AlgunaMarca() && !(g && g->datos.AlgunaMarca())) return;
    datos.abierta = 0;
    if (g) g->datos.abierta = 0;
    if (g_Mundo) {
        g_Mundo->AddBichoAListas(bicho, LISTA_SELE);
        if (datos.gemela) g_Mundo->AddBichoAListas(datos.gemela, LISTA_SELE);
    }
    if (!datos.AlgunaMarca() && !(g && g->datos.AlgunaMarca())) ResetCaminos();
}

bool ComporPuerta::IsAbierta() const {
    ComporPuerta* g = Gemela();
    return datos.AlgunaMarca() || (g && g->datos.AlgunaMarca());
}

void ComporPuerta::AbreSimple() {
    if (datos.abiertaFija) return;
    ComporPuerta* g = Gemela();
    datos.abiertaFija = 1;
    if (g) g->datos.abiertaFija = 1;
    if (!g_Mundo) return;
    // The list membership is checked door by door because one may already be out of the list, for
    // instance after Abre.
    for (Bicho* b : {bicho, datos.gemela})
        if (b && (b->listasMundo & LISTA_SELE)) g_Mundo->QuitaBichoDeListas(b, LISTA_SELE);
}

void ComporPuerta::CierraSimple() {
    if (!datos.abiertaFija) return;
    ComporPuerta* g = Gemela();
    datos.abiertaFija = 0;
    if (g) g->datos.abiertaFija = 0;
    if (!g_Mundo) return;
    for (Bicho* b : {bicho, datos.gemela})
        if (b) g_Mundo->AddBichoAListas(b, LISTA_SELE);
}

// Tests three chosen marks instead of AlgunaMarca, so a map lock alone does not make this true.
bool ComporPuerta::IsAbiertaSimple() const {
    auto Marca = [](const DatosPuerta& d) { return d.abierta || d.cerradaSoplete || d.abiertaFija; };
    ComporPuerta* g = Gemela();
    return Marca(datos) || (g && Marca(g->datos));
}

void ComporPuerta::NotificaCaminos() {
    ComporPuerta* g = Gemela();
    if (!datos.AlgunaMarca() && !(g && g->datos.AlgunaMarca())) ResetCaminos();
}

// Taking an array of five characters makes the compiler insist on a four-letter literal. The
// second volume applies when the scenario is found and is not 3D; if it is not found, the first
// one stands.
void ComporPuerta::Sonido(const char (&codigo)[5], float volumen3d, float volumen2d) {
    if (!bicho) return;
    float volumen = volumen3d;
    if (g_Mundo)
        if (Escenario* e = g_Mundo->GetEscenario(bicho->escenario); e && e->tipo != Escenario::TIPO_3D)
            volumen = volumen2d;
    PlaySonidoEnPos(ClaveCuatro(codigo), Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]}, bicho->escenario, nullptr,
                    volumen);
}

// Starts a turn and leaves Update to carry it out tick by tick. It affects this door alone, so
// callers start the twin themselves. A door that was forced uses its own number of ticks, and the
// leaf lights stay off until the turn ends.
void ComporPuerta::Acciona(uint8_t abre) {
    abriendo = abre;
    estado = GIRANDO;
    ticksGiro = forzada ? kTicksGiroForzada : kTicksGiro;
    if (abre)
        Sonido("ABPT", 0.75f, 0.35f);
    else
        Sonido("CEPU", 0.75f, 0.35f);
    LucesHojas(0);
}

// Clearing both permissions makes a second EV_FORZAR have no effect. forzada stays set afterwards,
// and through it later turns take kTicksGiroForzada.
void ComporPuerta::Fuerza() {
    if (g_Mundo && bicho) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
    datos.forzableAhora = datos.forzable = 0;
    forzada = 1;
    estado = FORZADA;
    ticksGiro = kTicksForzar;
    Sonido("ABPT", 0.75f, 0.75f);
    LucesHojas(0);
    if (datos.alarmarAlForzar && bicho) {
        // ruidoAlarma and loopAlarma are kept because Update hands them back to stop the sound
        // when ticksAlarma runs out.
        AddRuidoContinuoYLoop(codigoAlarma, ruidoAlarma, loopAlarma, bicho->pos, bicho->poligono, bicho, 1.0f);
        alarmaSonando = 1;
    }
}

// A knocked-down door is final for the state machine: Update skips its whole switch in this state.
// All the locks go too, including the mark in the world's table.
void ComporPuerta::Derriba() {
    datos.derribada = 1;
    datos.cerradaEntera = datos.cerradaSoplete = datos.cerradaMapa = datos.forzableAhora = datos.forzable = 0;
    PublicaCandado(bicho, false);
    estado = DERRIBADA;
    if (hojasCargadas) {
        angulosHoja[0] = anguloAbierta;
        // The leaves share one closed angle and open in opposite directions, so their open angles
        // lie half a turn apart. The zero steps that follow just push the new angles to the
        // graphics and volumes.
        angulosHoja[1] = anguloAbierta + 0x80000000u;
        GiraHojas(0, 0);
        LucesHojas(0xFF);
    }
}

// Steps are unsigned, so a backward turn is passed as 0 - step and wraps. The vision volumes turn
// with the leaves, which keeps what blocks sight in line with what is drawn.
void ComporPuerta::GiraHojas(uint32_t paso1, uint32_t paso2) {
    angulosHoja[0] += paso1;
    angulosHoja[1] += paso2;
    for (int i = 0; i < 2; i++)
        if (volumenes[i]) volumenes[i]->angulo = angulosHoja[i];
    ColocaHojas();
}

// The door stays in the execution list while someone is approaching or using it; otherwise their
// next step would find it without updates.
void ComporPuerta::SaleDeEjecucion() {
    if (g_Mundo && bicho && aproximaciones.empty() && numUsuarios == 0) g_Mundo->QuitaBichoDeListas(bicho, LISTA_EJEC);
}

// The door and its twin are left out, as either would otherwise count as someone standing in the
// zone and keep the door from being seen as empty.
void ComporPuerta::BichosEnZona(std::vector<Bicho*>& lista) const {
    lista.clear();
    if (!zona || !bicho) return;
    const ListaEnlazada<Bicho*>& en = zona->bichos;
    for (NodoLista* n = en.GetPrimerNodo(); n; n = en.GetSiguiente(n)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (b && b != bicho && b != datos.gemela) lista.push_back(b);
    }
}

bool ComporPuerta::HayAlguienEnZona() const {
    std::vector<Bicho*> v;
    BichosEnZona(v);
    return !v.empty();
}

// Using either door of the pair counts, so someone acting on the twin from this zone is found too.
// The first match wins, and quien is left unwritten when there is none.
bool ComporPuerta::UsadaEnZona(uint32_t modo, Bicho** quien) const {
    std::vector<Bicho*> v;
    BichosEnZona(v);
    for (Bicho* b : v) {
        bool usa = b->objetoEnUso == bicho || (datos.gemela && b->objetoEnUso == datos.gemela);
        if (usa && b->valorObjetoEnUso == modo) {
            if (quien) *quien = b;
            return true;
        }
    }
    return false;
}

// One tick: approaches age, the state machine moves, a pending charge is settled, the leaves
// animate and the alarm counts down. The alarm sits outside the DERRIBADA test so that it still
// runs out after the door has been knocked down.
void ComporPuerta::Update() {
    if (!activo || !bicho) return;
    if (estado != DERRIBADA) {
        if (aproximaciones.Envejece(kTicksAproximacion, datos.aproximandose) && g_Mundo) {
            g_Mundo->QuitaBichoDeListas(bicho, LISTA_VISI);
            // Only a door at rest may leave here; one that is turning or being held open still
            // needs its ticks.
            if (estado == REPOSO) SaleDeEjecucion();
        }
        ComporPuerta* g = Gemela();
        switch (estado) {
            case REPOSO:
                // Doors locked by the map or waiting for the torch do not react to people. For the
                // rest, mode 1 opens both doors in the same tick, while mode 3 holds the user for
                // the charge handled further down.
                if (animar && !datos.cerradaSoplete && !datos.cerradaMapa && HayAlguienEnZona()) {
                    Bicho* quien = nullptr;
                    if (UsadaEnZona(1, &quien)) {
                        Acciona(1);
                        if (g) g->Acciona(1);
                    } else if (UsadaEnZona(3, &quien)) {
                        // A charge: the one running at the door is held and his motor breaks through.
                        bichoRetenido = quien;
                        if (quien->motor) quien->motor->Congelar(ArgsMotor{});
                    }
                }
                break;
            case ABIERTA:
                if (animar) {
                    bool nadie = !HayAlguienEnZona() && !(g && g->HayAlguienEnZona());
                    // Closing starts as soon as both zones are empty, or when the hold runs out
                    // even if someone is still there.
                    if (ticksSostenida <= 0 || nadie) {
                        Acciona(0);
                        // The twin is closed only if it is still ABIERTA, so a turn it has already
                        // begun is not restarted.
                        if (g && g->estado == ABIERTA) g->Acciona(0);
                    }
                    ticksSostenida--;
                }
                break;
            case GIRANDO:
                if (animar && hojasCargadas) {
                    // A count of N gives N steps, and the following tick settles the state.
                    // cerradaEntera changes only there, so during the turn it keeps its value from
                    // before.
                    if (ticksGiro > 0) {
                        ticksGiro--;
                        // The leaves take equal and opposite steps. Closing swaps the signs, so
                        // the same number of ticks brings both back to where they started.
                        GiraHojas(abriendo ? kPasoGiro : uint32_t(0) - kPasoGiro,
                                  abriendo ? uint32_t(0) - kPasoGiro : kPasoGiro);
                    } else if (abriendo) {
                        LucesHojas(0xFF);
                        estado = ABIERTA;
                        ticksSostenida = kTicksSostenida;
                        datos.cerradaEntera = 0;
                    } else {
                        LucesHojas(0xFF);
                        estado = REPOSO;
                        datos.cerradaEntera = 1;
                        Sonido("PTZO", 0.75f, 0.35f);
                        SaleDeEjecucion();
                    }
                }
                break;
            case FORZADA:
                if (ticksGiro > 0) {
                    ticksGiro--;
                    GiraHojas(kPasoGiro, uint32_t(0) - kPasoGiro);
                } else {
                    // Forcing ends in REPOSO with the leaves left at the angle reached. The next
                    // normal opening continues from there with kTicksGiroForzada steps, and
                    // closing returns to that same angle.
                    estado = REPOSO;
                    SaleDeEjecucion();
                }
                break;
            default: break;
        }
        if (bichoRetenido) {
            // The blow is carried out here and not in Mensaje while someone is held. If that user
            // stops using the door in mode 3 first, the hold is dropped and the door stays up.
            if (derriboPendiente) {
                derriboPendiente = 0;
                Derriba();
                if (g) g->Derriba();
                ResetCaminos();
                bichoRetenido = nullptr;
            } else if (!UsadaEnZona(3, nullptr)) {
                bichoRetenido = nullptr;
            }
        }
        if (hojasCargadas)
            for (ObjetoGrafico& h : hojas)
                if (h.creado) h.Actualiza();
    }
    if (alarmaSonando && ticksAlarma > 0) {
        if (--ticksAlarma == 0) {
            QuitaRuidoContinuoYLoop(ruidoAlarma, loopAlarma);
            ruidoAlarma = nullptr;
            loopAlarma = 0;
            alarmaSonando = 0;
        }
    }
}

// The meaning of parametro depends on the event: an impact message, an entity, or nothing. Cases
// that break go on to the shared path check at the end; those that return have reset the paths
// themselves or do not need it.
void ComporPuerta::Mensaje(int32_t evento, intptr_t parametro) {
    ComporPuerta* g = Gemela();
    switch (evento) {
        case EV_IMPACTO: {
            const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
            if (!m || !m->plantilla || m->plantilla->datos.tipo != kImpactoExplosion) return;
            Derriba();
            // The explosion effect goes to the twin's position even when its behaviour is not a
            // ComporPuerta, so it is not tied to g.
            if (Bicho* otra = datos.gemela) {
                if (g) g->Derriba();
                if (g_Mundo) g_Mundo->AddEfectoExplosion(otra->pos, otra->poligono, kImpactoExplosion);
            }
            ResetCaminos();
            return;
        }
        case EV_APROXIMA: {
            Bicho* b = reinterpret_cast<Bicho*>(parametro);
            if (!b) return;
            // Anota decides whether the door has to join LISTA_VISI; Update takes it out again
            // through Envejece.
            if (aproximaciones.Anota(b, datos.aproximandose) && g_Mundo && bicho)
                g_Mundo->AddBichoAListas(bicho, LISTA_VISI);
            return;
        }
        case EV_GEMELA: datos.gemela = reinterpret_cast<Bicho*>(parametro); return;
        case EV_SOPLETE:
            datos.cerradaSoplete = 0;
            if (g) g->datos.cerradaSoplete = 0;
            // The cut shows in the scene through the door's map change.
            if (g_Mundo && bicho && cambioMapa[0])
                g_Mundo->SetObjetoEscenaPorNombre(bicho->escenario, cambioMapa, true);
            break;
        // The world's table is cleared for both doors as well as the flags, because PostInit reads
        // the lock from that table and would otherwise lock them again.
        case EV_DESBLOQUEAR:
            datos.cerradaMapa = 0;
            if (g) g->datos.cerradaMapa = 0;
            PublicaCandado(bicho, false);
            if (g) PublicaCandado(g->bicho, false);
            break;
        case EV_DERRIBAR:
            if (bichoRetenido) {
                derriboPendiente = 1;
            } else {
                Derriba();
                if (g) g->Derriba();
                ResetCaminos();
            }
            return;
        case EV_FORZAR:
            // Both permissions are needed: the one from the configuration and the one from the
            // door-state table.
            if (datos.forzableAhora && datos.forzable) {
                Fuerza();
                if (g) g->Fuerza();
                ResetCaminos();
            }
            return;
        case EV_EMPIEZA_USO:
            if (g_Mundo && bicho) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
            // The user count keeps the door in the execution list. Ending a use only lowers it,
            // not below 0; the door leaves the list later, when SaleDeEjecucion is called at the
            // end of a movement or when approaches expire.
            numUsuarios++;
            return;
        case EV_TERMINA_USO:
            if (numUsuarios > 0) numUsuarios--;
            return;
        default: return;
    }
    // Cut open or unlocked.
    if (!(g && g->datos.AlgunaMarca()) && !datos.AlgunaMarca()) ResetCaminos();
}

// Reads or writes the fields in one fixed sequence, padding included. Errors are checked once at
// the end, so on a false return the fields may be partly filled, and Serializa resets them.
bool ComporPuerta::SerializaEstado(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, tieneMarco);
    Relleno(grabar, s, 2);
    s->SerializaUint8(grabar, animar);
    s->SerializaInt32(grabar, radioCharco);
    SerializaFloats(grabar, s, posCharco, 3);
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, idZona);
    s->SerializaInt32(grabar, ticksGiro);
    s->SerializaUint8(grabar, interior);
    Bytes(grabar, s, animacion, sizeof animacion);
    Bytes(grabar, s, cambioMapa, sizeof cambioMapa);
    Relleno(grabar, s, 3);
    s->SerializaInt32(grabar, objetoCambioMapa);
    s->SerializaUint32(grabar, angulosHoja[0]);
    s->SerializaUint32(grabar, angulosHoja[1]);
    s->SerializaUint32(grabar, anguloAbierta);
    for (int32_t* v : {&ancho, &alto, &grosor}) s->SerializaInt32(grabar, *v);
    SerializaFloats(grabar, s, &posGrafico[0][0], 6);
    SerializaFloats(grabar, s, &marco[0][0], 12);
    for (uint8_t* b : {&doble, &forzada, &abriendo, &alarmaSonando}) s->SerializaUint8(grabar, *b);
    for (int32_t* v : {&codigoAlarma, &ticksAlarma, &loopAlarma}) s->SerializaInt32(grabar, *v);
    s->SerializaFloat(grabar, alturaZonaSel);
    s->SerializaInt32(grabar, ticksSostenida);
    s->SerializaInt32(grabar, numHojas);
    if (s->HayError()) return false;
    if (!grabar) {
        // Saved texts end within their fields whatever the file says.
        animacion[0][kLargoAnimacion - 1] = animacion[1][kLargoAnimacion - 1] = 0;
        cambioMapa[kLargoCambioMapa - 1] = 0;
        // estado must be one the state machine knows, and numHojas is the loop limit over arrays
        // of two, so a value such as 3 would run past their end.
        if (estado < REPOSO || estado > DERRIBADA || numHojas < 1 || numHojas > 2) return false;
    }
    return true;
}

// Must run after SerializaEstado: on loading, the animation names and doble read there decide
// which leaves follow in the stream, by the same tests used when saving.
bool ComporPuerta::SerializaHojas(int grabar, StreamGrabacion* s) {
    // The first leaf with its animation, then the second for a double door that names one.
    for (int i = 0; i < 2 && animacion[0][0]; i++) {
        if (!animacion[i][0] || (i == 1 && !doble)) continue;
        if (hojas[i].SerializaCampos(grabar, s) || hojas[i].Serializa(grabar, s)) return false;
    }
    if (!grabar) hojasCargadas = hojas[0].creado;
    return true;
}

// The && chain fixes the order of the saved form and stops at the first failure, so nothing
// further is read from a stream that is already out of step. A return of 0 means success.
int ComporPuerta::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 0;
    if (!AbreBloque(grabar, s, resultado, [this] { ResetCampos(); })) return resultado;
    bool ok = SerializaEstado(grabar, s) && datos.SerializaCabeza(grabar, s) &&
              SerializaRefSector(grabar, datos.poligono, s) == 0 && datos.SerializaBloque(grabar, s) &&
              SerializaRefBicho(grabar, datos.gemela, s) == 0 && SerializaRefBicho(grabar, datos.yo, s) == 0 &&
              SerializaListaPuerta(grabar, s, datos.aproximandose) && SerializaPosMundo(grabar, datos.frente, s) == 0 &&
              SerializaPosMundo(grabar, datos.delante, s) == 0;
    if (ok) {
        ok = aproximaciones.Serializa(grabar, s, kMaxLista);
    }
    ok = ok && SerializaListaPuerta(grabar, s, otrosBichos) && SerializaRefBicho(grabar, bichoRetenido, s) == 0 &&
         SerializaIndiceMundo(grabar, ruidoAlarma, s) == 0;
    if (ok) {
        s->SerializaInt32(grabar, numUsuarios);
        // A negative user count is refused, since SaleDeEjecucion waits for exactly 0 and
        // EV_TERMINA_USO does not change a count below 1.
        ok = !s->HayError() && numUsuarios >= 0 && SerializaHojas(grabar, s);
    }
    if (ok) {
        s->SerializaUint8(grabar, cajaSeleccion);
        Relleno(grabar, s, 3);
        for (int32_t* v : {&alturaSel, &anchuraSel, &despAtras, &despAltura}) s->SerializaInt32(grabar, *v);
        ok = !s->HayError();
    }
    // A failure leaves no half-loaded door: fields, base and owner are all released before the
    // error is returned.
    if (!ok) {
        ResetCampos();
        Compor::Libera();
        ClearBicho();
        return 1;
    }
    // The pointer to datos is not part of the saved data, so it is set again for the object that
    // has just been loaded.
    if (!grabar && bicho) bicho->tipo = 2, bicho->datosTipo = &datos;
    return 0;
}
