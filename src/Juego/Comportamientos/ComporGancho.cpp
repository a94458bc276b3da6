// The grappling hook: placement at an edge or a window, hooking on and taking in, and its saved form.
#include "Juego/Comportamientos/ComporGancho.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Moves a hook through placement, hooking on and taking in. EnArista and EnVentana work out the
// anchor, the foot, the rope length and the resting place in registro; Cuelga and Descuelga then
// start a timed mode for a user, and Update counts it down to TerminaColgar or TerminaDescolgar.
// Outside those timed modes modo is QUIETO. The owner exposes registro through datosTipo, so
// changes to it are followed by Publica, which refreshes its derived fields.
constexpr uint32_t kCuartoGiro = 0x40000000u;
// The distances EnArista hands to PuntoInterior: for the anchor on the upper side, for the foot on
// the lower side, and for the hook's own place, almost on the edge.
constexpr float kDentroAlto = 10.0f;
constexpr float kDentroBajo = 12.0f;
constexpr float kDentroSuelo = 0.01f;
constexpr float kLejosValla = 22.14f;

bool Enteros(int grabar, StreamGrabacion* s, std::initializer_list<int32_t*> v) {
    for (int32_t* p : v) s->SerializaInt32(grabar, *p);
    // The error is tested once after the whole list, so a failure part way still goes through the
    // remaining values.
    return !s->HayError();
}

void Copia(float d[3], const float o[3]) { std::memcpy(d, o, 3 * sizeof(float)); }

// The inward unit normal of the edge; false for an edge of no length.
bool Normal(const AristaPoligono* e, float n[2]) {
    const float l = std::sqrt(e->dx * e->dx + e->dy * e->dy);
    // Written as a negated test so that a length that is not a number is refused as well.
    if (!(l > 0)) return false;
    // The edge direction turned a quarter turn and scaled to length 1: an edge of 3, 4 has length
    // 5 and gives -0.8, 0.6.
    n[0] = -e->dy / l, n[1] = e->dx / l;
    return true;
}

ComporVentana* VentanaDe(const Bicho* v) {
    // Null, another type or another behaviour class all give null, so callers need one test only.
    return v && v->tipo == TPB_VENTANA ? dynamic_cast<ComporVentana*>(v->GetComportamiento()) : nullptr;
}

} // namespace

// Derives the second set of fields from the working ones. Call it after changing the rope length,
// the window, the low polygon or the hooked and window flags, or readers see old values.
void RegistroGancho::Publica() {
    // The float goes in as raw bytes, so a reader has to take it out the same way instead of
    // converting the word.
    std::memcpy(&palabras[0], &longitudCuerda, sizeof(float));
    listo = colgado;
    objeto = ventana;
    flag = enVentana;
    accesos[0] = poligonoBajo ? 1 : 0;
    Copia(puntoAcceso, puntoBajo);
    poligonoAcceso = poligonoBajo;
}

void ComporGancho::LiberaPropia() {
    std::memset(puntoBajoDescr, 0, sizeof puntoBajoDescr);
    std::memset(puntoAltoDescr, 0, sizeof puntoAltoDescr);
    // Assigned in place, so the address held in the owner's datosTipo does not change.
    registro = RegistroGancho{};
    modo = QUIETO;
    usuario = nullptr;
    cuentaAtras = marcaFin = framesPorJugar = ticks = 0;
    tieneAnimacion = 0;
    std::memset(posDibujo, 0, sizeof posDibujo);
}

int ComporGancho::Init(NodoMsb* p) {
    if (int r = ComporMarco::Init(p)) return r;
    LiberaPropia();
    if (!p) return 0;
    p->GetVector3Tag("PUNTOALTO", puntoAltoDescr[0], puntoAltoDescr[1], puntoAltoDescr[2], 0, 0, 0);
    p->GetVector3Tag("PUNTOBAJO", puntoBajoDescr[0], puntoBajoDescr[1], puntoBajoDescr[2], 0, 0, 0);
    return 0;
}

int ComporGancho::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    registro.Publica();
    dueno->tipo = GetTipoDueno();
    // Points into this object, so it must not outlive it; QuitaBicho takes it back.
    dueno->datosTipo = &registro;
    dueno->flagsC |= kGancho;
    return 0;
}

void ComporGancho::QuitaBicho() {
    if (bicho) {
        // Type and data are cleared only if they are still this hook's, so values set by another
        // behaviour survive.
        if (bicho->datosTipo == &registro) bicho->tipo = 0, bicho->datosTipo = nullptr;
        bicho->flagsB &= ~kGanchoColgado;
        bicho->flagsC &= ~kGancho;
    }
    Compor::QuitaBicho();
}

void ComporGancho::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    switch (evento) {
        case EV_EN_ARISTA: return EnArista(reinterpret_cast<const void*>(parametro));
        case EV_EN_VENTANA: return EnVentana(reinterpret_cast<Bicho*>(parametro));
        case EV_DESCOLGAR:
            if (modo == QUIETO) Descuelga(reinterpret_cast<Bicho*>(parametro));
            return;
        case EV_COLGAR_PARED:
        case EV_COLGAR_VENTANA:
            // A hook that is moving or already hooked on ignores the request, so a second user
            // cannot take over the first one's action.
            if (modo == QUIETO && !registro.colgado)
                Cuelga(reinterpret_cast<Bicho*>(parametro),
                       evento == EV_COLGAR_PARED ? COLGANDO_PARED : COLGANDO_VENTANA);
            return;
        case EV_ABORTAR:
            // The user is set only for a timed mode, so an abort does nothing to a hook at rest.
            if (usuario) Aborta();
            return;
        case EV_SACADO:
            bicho->UpdateZonaSeleccion();
            PlayNombre("ENROLLADO_SUELO", -1.0f);
            bicho->SetAnguloGrafico(bicho->angulo);
            return;
        default: ComporMarco::Mensaje(evento, parametro);
    }
}

void ComporGancho::EnArista(const void* contacto) {
    const auto* c = static_cast<const Mundo::ColocacionGancho*>(contacto);
    AristaPoligono* alta = c ? c->arista : nullptr;
    AristaPoligono* baja = alta ? alta->gemela : nullptr;
    // Needs a polygon on both sides of the edge and a walkable one below, where the rope's foot
    // will stand.
    if (!baja || !alta->poligono || !baja->poligono || !baja->poligono->IsTransitable()) return;
    if (!alta->TestAccesoDesde(c->punto) && !baja->TestAccesoDesde(c->punto)) return;
    RegistroGancho& r = registro;
    float n[2];
    // The last test that can refuse the edge. Nothing in registro has been written yet, so a
    // refused placement leaves the earlier one whole.
    if (!Normal(alta, n)) return;
    // The contact point is where the given point meets the edge.
    Vertice2D en{c->punto[0], c->punto[1]}, sobre{};
    alta->PuntoMasCercano(en, sobre);
    const float p[3] = {sobre.x, sobre.y, c->punto[2]};
    float q[2];
    r.poligonoAlto = alta->poligono;
    AristaPoligono::PuntoInterior(alta, p, kDentroAlto, q);
    r.puntoAncla[0] = q[0], r.puntoAncla[1] = q[1], r.puntoAncla[2] = r.poligonoAlto->GetAlturaEn(q[0], q[1]);
    r.poligonoBajo = baja->poligono;
    AristaPoligono::PuntoInterior(baja, p, kDentroBajo, q);
    r.puntoBajo[0] = q[0], r.puntoBajo[1] = q[1], r.puntoBajo[2] = r.poligonoBajo->GetAlturaEn(q[0], q[1]);
    AristaPoligono::PuntoInterior(baja, p, kDentroSuelo, q);
    const float pie[3] = {q[0], q[1], r.poligonoBajo->GetAlturaEn(q[0], q[1])};
    // The angle is an unsigned 32-bit value, so adding the quarter turn wraps round instead of
    // overflowing.
    bicho->SetPosicionPoligono(pie, r.poligonoBajo, AnguloDeVector(alta->dx, alta->dy) + kCuartoGiro);
    // An anchor at height 150 and a foot at 40 give a rope of 110.
    r.longitudCuerda = r.puntoAncla[2] - r.puntoBajo[2];
    // Where TerminaDescolgar will lay the hook: on the upper side. Its polygon is stored before
    // the fence case below may change poligonoAlto.
    r.pos = PosMundo{p[0], p[1], r.poligonoAlto->GetAlturaEn(p[0], p[1]), r.poligonoAlto};
    r.anguloReposo = AnguloDeVector(n[0], n[1]);
    r.porValla = 0;
    if (r.poligonoAlto->flags & PoligonoSuelo::kTransitableCaidas) {
        // A raised top (a fence): the hook grips beyond it and rests where the normal leaves it.
        float a[3] = {};
        PoligonoSuelo* mas = nullptr;
        AristaPoligono::PuntoAccesoLejano(alta, p, kLejosValla, a, &mas);
        // If no polygon is found beyond the fence, the anchor on its top stays. The rope length
        // keeps the height measured above and is not taken again from the new anchor.
        if (mas) r.poligonoAlto = mas, Copia(r.puntoAncla, a);
        r.porValla = 1;
        r.longitudCuerda += kSobreValla;
        const float t = alta->poligono->FindAristaSalida(p[0], p[1], n[0], n[1], nullptr);
        // Only a real exit ahead moves the resting place: from 100, 50 with normal 0, 1 and a
        // distance of 8 it becomes 100, 58.
        if (t != kSinCorte && t > 0)
            r.pos.x = p[0] + t * n[0], r.pos.y = p[1] + t * n[1],
            r.pos.z = alta->poligono->GetAlturaEn(r.pos.x, r.pos.y);
    }
    r.aristaPared = baja;
    r.aristaSalida = alta;
    r.aristaUtil = 1;
    r.enVentana = 0;
    r.ventana = nullptr;
    r.Publica();
    if (g_Mundo && (bicho->listasMundo & LISTA_SELE)) {
        g_Mundo->QuitaBichoDeListas(bicho, LISTA_SELE);
        g_Mundo->AddBichoAListas(bicho, LISTA_SELP);
    }
}

void ComporGancho::EnVentana(Bicho* v) {
    ComporVentana* cv = VentanaDe(v);
    const DatosVentana* d = cv ? &cv->GetDatos() : nullptr;
    const Bicho* otra = d ? d->gemela : nullptr;
    // Without a twin window or a polygon for the rope's foot the previous placement is kept.
    if (!otra || !d->pieCuerda.poligono) return;
    RegistroGancho& r = registro;
    r.poligonoBajo = d->pieCuerda.poligono;
    r.puntoBajo[0] = d->pieCuerda.x, r.puntoBajo[1] = d->pieCuerda.y;
    r.puntoBajo[2] = r.poligonoBajo->GetAlturaEn(r.puntoBajo[0], r.puntoBajo[1]);
    const float arriba = v->pos[2] + kSobreVentana;
    r.longitudCuerda = arriba - r.puntoBajo[2];
    // When the rope is too short the foot is raised, not the top lowered: 50 units over the limit
    // leave the foot 50 above the ground.
    if (r.longitudCuerda > kMaxCuerda) r.longitudCuerda = kMaxCuerda, r.puntoBajo[2] = arriba - kMaxCuerda;
    r.puntoAncla[0] = v->pos[0], r.puntoAncla[1] = v->pos[1], r.puntoAncla[2] = arriba;
    r.poligonoAlto = d->gancho.poligono;
    const float en[3] = {d->gancho.x, d->gancho.y, d->gancho.z};
    // A window without a hook polygon leaves the hook on the polygon it is already on.
    bicho->SetPosicionPoligono(en, d->gancho.poligono ? d->gancho.poligono : bicho->poligono, v->angulo);
    r.enVentana = 1;
    r.ventana = v;
    r.porValla = 0;
    r.aristaPared = r.aristaSalida = nullptr;
    r.aristaUtil = 0;
    // After a window the hook comes to rest at the twin, so the twin's place and angle are noted
    // here.
    r.pos = PosMundo{otra->pos[0], otra->pos[1], otra->pos[2], otra->poligono};
    r.anguloReposo = otra->angulo;
    r.Publica();
}

bool ComporGancho::PlayNombre(const char* nombre, float desde) {
    const int32_t e = bicho ? bicho->FindAnimacionNombre(nombre) : -1;
    if (e < 0) return false;
    bicho->SetAnimacion(e, desde, 1.0f);
    return true;
}

void ComporGancho::PuntoArriba(float out[3]) const {
    const RegistroGancho& r = registro;
    Copia(out, bicho->pos);
    // A rope at the limit may have been cut short and not reach up from the hook's own position,
    // so the top is measured from the window instead.
    if (r.enVentana && r.ventana && r.longitudCuerda >= kMaxCuerda) {
        Copia(out, r.ventana->pos);
        out[2] += kSobreVentana;
    } else if (r.porValla) {
        out[2] = r.puntoAncla[2] + kSobreValla;
    } else {
        out[2] += r.longitudCuerda;
    }
}

int32_t ComporGancho::FramesColgar(int32_t c, float altura) {
    // An infinite or undefined height counts as zero, because converting such a value to an
    // integer has no defined result.
    const float h = std::isfinite(altura) ? std::clamp(altura, 0.0f, kMaxCuerda) : 0.0f;
    // Scales the frames with the height. For 42 frames, half the maximum height gives 1 + 20 = 21,
    // no height gives 1 and the full height 41, the last frame index.
    const int32_t f = 1 + int32_t(std::floor(float(c - 2) * h / kMaxCuerda));
    return std::max(1, std::min(f, c - 1));
}

void ComporGancho::Cuelga(Bicho* quien, uint32_t nuevoModo) {
    RegistroGancho& r = registro;
    modo = nuevoModo;
    usuario = quien;
    const int32_t e = bicho->FindAnimacionNombre("COLGANDOSE");
    tieneAnimacion = e >= 0 ? 1 : 0;
    marcaFin = ticks = 0;
    // Without the animation the hook is on at the next tick.
    framesPorJugar = 0;
    cuentaAtras = 2;
    if (tieneAnimacion) {
        framesPorJugar = FramesColgar(bicho->GetFramesAnimacion(e), r.longitudCuerda);
        // With 21 frames the count starts at 23 and Update finishes when it reaches 1, on the
        // twenty-second tick.
        cuentaAtras = framesPorJugar + 2;
        bicho->SetAnimacion(e, -1.0f, 1.0f);
    }
    // On a wall the drawing starts at the hook and Update raises it; at a window it starts at the
    // top straight away.
    if (modo == COLGANDO_PARED) {
        Copia(posDibujo, bicho->pos);
    } else if (r.ventana && r.longitudCuerda >= kMaxCuerda) {
        r.longitudCuerda = kMaxCuerda;
        Copia(posDibujo, r.ventana->pos);
        posDibujo[2] += kSobreVentana;
    } else {
        Copia(posDibujo, bicho->pos);
        posDibujo[2] += r.longitudCuerda;
    }
    bicho->SetPosGrafico(posDibujo);
    bicho->SetAlturaCorte(modo == COLGANDO_PARED ? r.longitudCuerda : r.puntoAncla[2] - bicho->pos[2] + 25.0f);
    // The hook stays in this list for as long as a timed mode runs; TerminaColgar and SueltaEstado
    // take it off.
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
}

void ComporGancho::Descuelga(Bicho* quien) {
    RegistroGancho& r = registro;
    // Undoes the blocking done by TerminaColgar, which a window hook never asked for.
    if (g_Mundo && !r.enVentana) g_Mundo->DesbloqueaPoligonosPuerta(bicho);
    bicho->flagsB &= ~kGanchoColgado;
    // Has to run while enVentana and the window are still set, since they lead to the record being
    // cleared.
    RegistraEnVentana(false);
    modo = DESCOLGANDO;
    usuario = quien;
    const int32_t e = bicho->FindAnimacionNombre("DESCOLGANDOSE");
    tieneAnimacion = e >= 0 ? 1 : 0;
    // As many ticks as the hooking took, and at least the next tick.
    cuentaAtras = std::max(ticks, 1) + 1;
    marcaFin = 0;
    // Skips the start of the animation so that its end meets the end of the count: 42 frames and
    // 22 ticks begin at frame 20. A shorter animation begins at 0.
    if (tieneAnimacion) bicho->SetAnimacion(e, float(std::max(bicho->GetFramesAnimacion(e) - ticks, 0)), 1.0f);
    PuntoArriba(posDibujo);
    bicho->SetPosGrafico(posDibujo);
    r.Publica();
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
}

void ComporGancho::Avisa() {
    // Needs usuario, so callers notify before they clear it.
    if (usuario) usuario->NotifyEvento(EV_HECHO, reinterpret_cast<intptr_t>(bicho));
}

void ComporGancho::SueltaEstado() {
    RegistroGancho& r = registro;
    modo = QUIETO;
    usuario = nullptr;
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_EJEC);
    bicho->SetAlturaCorte(kCorteSuelo);
    bicho->ClearPosGrafico();
    // Window and fence flags go too, so a caller that depends on them must read them first, as
    // Aborta does.
    r.colgado = r.enVentana = r.porValla = 0;
}

// Polygon blocks, the window record and the hooked flag need no undoing here: hooking sets them
// only at its end, and taking in has already removed them at its start.
void ComporGancho::Aborta() {
    RegistroGancho& r = registro;
    bicho->ResetAnimacion();
    Avisa();
    if (r.enVentana && r.ventana) {
        const float en[3] = {r.ventana->pos[0], r.ventana->pos[1], r.ventana->pos[2]};
        bicho->SetPosicionPoligono(en, r.ventana->poligono, r.ventana->angulo);
    }
    SueltaEstado();
    r.Publica();
}

void ComporGancho::RegistraEnVentana(bool registra) {
    ComporVentana* v = registro.enVentana ? VentanaDe(registro.ventana) : nullptr;
    if (!v) return;
    // A reference to the window's own field, so the assignments below change the window's data.
    Bicho*& segundo = v->GetDatos().bicho2;
    if (registra)
        segundo = bicho;
    else if (segundo == bicho)
        segundo = nullptr;
}

void ComporGancho::TerminaColgar() {
    RegistroGancho& r = registro;
    bicho->ResetAnimacion();
    Copia(posDibujo, bicho->pos);
    // Sets the final height from the full rope length, replacing whatever height the steps in
    // Update had reached.
    posDibujo[2] += r.longitudCuerda;
    bicho->SetPosGrafico(posDibujo);
    PlayNombre("COLGADO", -1.0f);
    bicho->flagsB |= kGanchoColgado;
    // Comes before usuario is cleared below, or nobody would be told.
    Avisa();
    r.colgado = r.enganchado = 1;
    modo = QUIETO;
    usuario = nullptr;
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_EJEC);
    if (r.enVentana)
        RegistraEnVentana(true);
    else if (g_Mundo)
        g_Mundo->BloqueaPoligonosPuerta(bicho);
    // Limited only after the drawing height was set from the full length; Publica then passes on
    // the limited value.
    if (r.longitudCuerda > kMaxCuerda) r.longitudCuerda = kMaxCuerda;
    bicho->UpdateZonaSeleccion();
    r.Publica();
}

void ComporGancho::TerminaDescolgar() {
    RegistroGancho& r = registro;
    Avisa();
    SueltaEstado();
    // A placement sets this resting place; without a polygon the hook stays where it is.
    if (r.pos.poligono) {
        const float en[3] = {r.pos.x, r.pos.y, r.pos.z};
        bicho->SetPosicionPoligono(en, r.pos.poligono, r.anguloReposo);
    }
    PlayNombre("ENROLLADO_SUELO", -1.0f);
    bicho->UpdateZonaSeleccion();
    r.Publica();
}

void ComporGancho::Update() {
    if (!activo || !bicho || modo == QUIETO) return;
    --cuentaAtras;
    ++ticks;
    // The count that starts a mode includes two spare ticks. A start of 2 drops to 1 on the first
    // update, fails this test with marcaFin at 0, and finishes at once.
    if (cuentaAtras > marcaFin + 1) {
        if (modo == COLGANDO_PARED) {
            posDibujo[2] += kSubidaDibujo;
            bicho->SetPosGrafico(posDibujo);
        }
        return;
    }
    if (modo == DESCOLGANDO)
        TerminaDescolgar();
    else
        TerminaColgar();
}

void ComporGancho::PostInit() {
    if (!activo || !bicho) return;
    bicho->UpdateZonaSeleccion();
    PlayNombre("ENROLLADO_SUELO", -1.0f);
}

void ComporGancho::PostCargaPartida() {
    if (!activo || !bicho) return;
    bicho->tipo = GetTipoDueno();
    // The pointer is set afresh after a load, and Publica then derives the exposed fields from the
    // loaded ones.
    bicho->datosTipo = &registro;
    registro.Publica();
    // A wall hook in use keeps its polygons blocked, unless it is being taken down.
    if (g_Mundo && registro.colgado && !registro.enVentana && modo != DESCOLGANDO)
        g_Mundo->BloqueaPoligonosPuerta(bicho);
    if (g_Mundo && (bicho->listasMundo & LISTA_SELE)) {
        g_Mundo->QuitaBichoDeListas(bicho, LISTA_SELE);
        g_Mundo->AddBichoAListas(bicho, LISTA_SELP);
    }
}

// Saving and loading share this one sequence, so the order and width of the fields are the saved
// format; changing either makes existing saves unreadable.
bool ComporGancho::SerializaItems(int grabar, StreamGrabacion* s) {
    RegistroGancho& r = registro;
    if (!SerializaFloats(grabar, s, puntoBajoDescr, 3) || !SerializaFloats(grabar, s, puntoAltoDescr, 3)) return false;
    s->SerializaFloat(grabar, r.longitudCuerda);
    if (!SerializaFloats(grabar, s, r.puntoAncla, 3) || !SerializaFloats(grabar, s, r.puntoBajo, 3)) return false;
    if (SerializaRefSector(grabar, r.poligonoAlto, s) || SerializaRefSector(grabar, r.poligonoBajo, s) ||
        SerializaRefPoligonoB(grabar, r.aristaPared, s) || SerializaRefPoligonoB(grabar, r.aristaSalida, s) ||
        SerializaPosMundo(grabar, r.pos, s))
        return false;
    s->SerializaUint32(grabar, r.anguloReposo);
    for (uint8_t* b : {&r.colgado, &r.porValla, &r.enVentana, &r.enganchado, &r.aristaUtil})
        s->SerializaUint8(grabar, *b);
    if (s->HayError() || SerializaRefBicho(grabar, r.ventana, s)) return false;
    if (!Enteros(grabar, s, {&r.Subiendo(), &r.Bajando(), &r.Quietos()})) return false;
    s->SerializaUint32(grabar, modo);
    if (s->HayError() || SerializaRefBicho(grabar, usuario, s)) return false;
    if (!Enteros(grabar, s, {&cuentaAtras, &marcaFin, &framesPorJugar, &ticks})) return false;
    // Three filler bytes follow the one-byte flag. They are written as zeros, and on loading are
    // read and dropped.
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, tieneAnimacion);
    s->Serializa(grabar, relleno, 3);
    if (!SerializaFloats(grabar, s, posDibujo, 3)) return false;
    if (!grabar) {
        for (int32_t* c : {&r.Subiendo(), &r.Bajando(), &r.Quietos()})
            if (*c < 0) *c = 0;
        // Update treats a mode that is neither QUIETO nor DESCOLGANDO as hooking on, so an unknown
        // number must be refused here.
        if (modo > COLGANDO_VENTANA) {
            s->MarcaError("saved hook mode out of range");
            return false;
        }
        for (uint8_t* b : {&r.colgado, &r.porValla, &r.enVentana, &r.enganchado, &r.aristaUtil, &tieneAnimacion})
            *b = *b ? 1 : 0;
        // The derived fields are not all in the stream, so they are rebuilt once the loaded flags
        // have been reduced to 0 or 1.
        r.Publica();
    }
    return true;
}
