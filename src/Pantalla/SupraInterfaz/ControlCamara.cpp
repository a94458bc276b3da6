// A viewer's camera control: the origin and zoom it hands to the scene view, the view's size, the
// dispatch of every camera request to its 2D or 3D rule and the saved form.
#include "Pantalla/SupraInterfaz/ControlCamara.h"

#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/Opciones.h"
#include "utils/StreamGrabacion.h"
#include "utils/Utilidades.h"

#include <cmath>

// One routine both writes and reads, so the order of the calls is the saved format. An invalid box
// takes up its flag alone.
void CajaLimite3D::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, valida);
    if (!valida) return;
    // A valid box carries its flag twice in the saved form; dropping either one would shift
    // everything read after it.
    s->SerializaUint8(grabar, valida);
    for (auto& esquina : esquinas)
        for (float& v : esquina) s->SerializaFloat(grabar, v);
    for (int32_t& v : rect) s->SerializaInt32(grabar, v);
    s->SerializaInt32(grabar, tipoFuente);
}

// Puts the control in its starting state for a viewer, which it only points to. The limits stay at
// none until CalculaLimites runs.
int ControlCamara::Init(Visor* v) {
    Libera();
    modoPivote = 0;
    origenX = origenY = 0.0f;
    zoom = 1.0f;
    ancho = alto = 0;
    // Starting at the threshold of AlineaOrigenPar lets a new view be aligned without waiting for
    // 25 still frames.
    framesDesdeCambio = 25;
    cambiado = 0;
    tipoLimite = LIMITE_NINGUNO;
    anchoMapa = altoMapa = 0;
    rectLimite[0] = rectLimite[1] = rectLimite[2] = rectLimite[3] = 0;
    contorno = nullptr;
    limitesPendientes = 2;
    visor = v;
    cajaLimite = std::make_unique<CajaLimite3D>();
    cajaZoomMaximo = std::make_unique<CajaLimite3D>();
    cajasReservadas = 1;
    return 0;
}

void ControlCamara::Libera() {
    cajaLimite.reset();
    cajaZoomMaximo.reset();
    // The flag must follow the boxes, because Serializa writes it first and stops there when it is
    // zero.
    cajasReservadas = 0;
}

// Centro and the limits compute with this copy of the size, so it has to be taken again after the
// view's rectangle changes and before they are used.
void ControlCamara::TomaTamano() {
    if (!visor) return;
    ancho = visor->rectVista.ancho;
    alto = visor->rectVista.alto;
}

// Stores the camera and hands it to the scene view. It applies no limits of its own: callers pass
// values already limited. Without a viewer or a view nothing is stored, not even the control's own
// origin.
void ControlCamara::Aplica(float x, float y, float z) {
    if (!visor || !visor->vista) return;
    // Laying the same camera again (a new window size, a loaded game) is no move: the frames a
    // still view has waited count on.
    const bool movida = x != origenX || y != origenY || z != zoom;
    origenX = x;
    origenY = y;
    zoom = z;
    GEVista& v = *visor->vista;
    const GestorVisores* g = visor->gestorVisores;
    // At zoom 1 the view gets whole pixels while origenX and origenY keep the fraction, so small
    // moves add up: four moves of 0.25 advance the view by one pixel. Without a viewer manager the
    // alignment applies too.
    if (z == 1.0f && (!g || g->ajustePixel)) {
        // Nor does it undo the pixel alignment of a still view (or a loaded one's saved origin).
        if (movida || vistaAplicada != &v) v.origen = Vec2{std::trunc(x), std::trunc(y)};
    } else {
        v.origen = Vec2{x, y};
    }
    // A zero zoom gets an inverse of 1 to avoid dividing by zero.
    float inversa = z != 0.0f ? 1.0f / z : 1.0f;
    v.escala = z;
    v.escalaInversa = inversa;
    v.anchoMundo = float(v.ancho) * inversa;
    v.altoMundo = float(v.alto) * inversa;
    vistaAplicada = &v;
    if (movida) {
        framesDesdeCambio = 0;
        cambiado = 1;
    }
    visor->InvalidaPick();
}

// Lays the given camera as it is, without limiting it. The pending count is set last because
// CalculaLimites lowers it; set earlier, it would end at 1 instead of 2.
void ControlCamara::SetEstado(float x, float y, float z) {
    CalculaLimites();
    Aplica(x, y, z);
    if (visor) visor->redibuja = 1;
    limitesPendientes = 2;
}

float ControlCamara::LimitaZoom(float z) {
    if (z > kZoomMaximo) return kZoomMaximo;
    // The negated comparison also catches a NaN, which fails every comparison and so becomes the
    // minimum zoom.
    if (!(z >= kZoomMinimo)) return kZoomMinimo;
    return z;
}

// Raises a zoom below 1 until the view fits the map on both axes. An 800 by 600 view on a 1600 by
// 1000 map needs at least 0.5 and 0.6, so a request for 0.3 gives 0.6. Zooms of 1 or more pass
// unchanged, and an axis without a map size is skipped.
float ControlCamara::LimitaZoom2D(float z, int32_t w, int32_t h, int32_t anchoMapa, int32_t altoMapa) {
    if (!(z < 1.0f)) return z;
    if (anchoMapa > 0) z = std::max(z, float(w) / float(anchoMapa));
    if (altoMapa > 0) z = std::max(z, float(h) / float(altoMapa));
    return z;
}

// Limits one axis, with half a unit to spare. With 800 pixels at zoom 1, e is 800.5: on a map of
// 1000 an origin of 300 becomes 199.5; on a map of 600 it first becomes -200.5 and then -100.25,
// which centres the map.
float ControlCamara::LimitaOrigen2D(float x, int32_t tamano, float z, int32_t tamanoMapa) {
    const float e = float(tamano) / z + 0.5f;
    const float m = float(tamanoMapa);
    if (x + e > m) x = m - e;
    // This test must come after the far edge's, since that one can make the origin negative when
    // the view is larger than the map.
    if (x < 0.0f) x = e > m ? -(e - m) / 2.0f : 0.0f;
    return x;
}

bool ControlCamara::HayEscenario() const { return visor && visor->registroEscenario; }

bool ControlCamara::Es3D() const { return HayEscenario() && visor->registroEscenario->tipo == Escenario::TIPO_3D; }

// Uses the viewer without checking it, so callers must have passed HayEscenario first.
bool ControlCamara::LimitesActivos() const { return visor->limites && !visor->camaraLibre && tipoLimite != 0; }

// Gives the origin that puts (cx, cy) in the middle of the view: 800 pixels at zoom 2 centred on
// 500 start at 300. The zoom must not be zero.
void ControlCamara::Centro(float cx, float cy, float z, float& ox, float& oy) const {
    ox = cx - float(ancho) / z * 0.5f;
    oy = cy - float(alto) / z * 0.5f;
}

// The aplicaLimites flag reaches only the 3D rule; the 2D one asks LimitesActivos itself. Both
// offsets are references because the contour rule can hand back a corrected move.
void ControlCamara::Desplaza(float& dx, float& dy, bool aplicaLimites) {
    if (!HayEscenario()) return;
    if (Es3D())
        Desplaza3D(dx, dy, aplicaLimites);
    else
        Desplaza2D(dx, dy);
}

void ControlCamara::SetZoom(float px, float py, float z) {
    if (!HayEscenario()) return;
    // A free camera escapes the zoom range here, but not in SetZoomEnPunto or SetVista, which
    // limit it in every case.
    if (!visor->camaraLibre) z = LimitaZoom(z);
    if (Es3D()) {
        SetZoom3D(px, py, z);
        return;
    }
    SetZoom2D(px, py, z, false, false);
}

void ControlCamara::SetZoomEnPunto(float px, float py, float z, bool ignora) {
    if (!HayEscenario()) return;
    z = LimitaZoom(z);
    if (Es3D()) {
        SetZoomEnPunto3D(px, py, z, ignora);
        return;
    }
    SetZoom2D(px, py, z, ignora, true);
}

// The contour rule may return another zoom than the one requested, so its result is what gets
// applied. The moverSiIgual flag matters only under the map limit.
void ControlCamara::SetZoom2D(float px, float py, float z, bool ignora, bool moverSiIgual) {
    if (ignora || !LimitesActivos()) {
        float ox, oy;
        Centro(px, py, z, ox, oy);
        Aplica(ox, oy, z);
    } else if (tipoLimite == LIMITE_MAPA) {
        Aplica2D(px, py, z, moverSiIgual);
    } else if (tipoLimite == LIMITE_CONTORNO) {
        float ox, oy;
        const float r = ZoomContorno(px, py, z, ox, oy);
        Aplica(ox, oy, r);
    } else {
        Aplica(origenX, origenY, zoom);
    }
}

void ControlCamara::Aplica2D(float px, float py, float z, bool moverSiIgual) {
    // The zoom is limited before centring because the origin depends on the final view size.
    z = LimitaZoom2D(z, ancho, alto, anchoMapa, altoMapa);
    // Compared after limiting: at the smallest zoom allowed, asking for less leaves the view where
    // it is instead of dragging it toward the point.
    if (!moverSiIgual && z == zoom) {
        Aplica(origenX, origenY, zoom);
        return;
    }
    float ox, oy;
    Centro(px, py, z, ox, oy);
    Aplica(LimitaOrigen2D(ox, ancho, z, anchoMapa), LimitaOrigen2D(oy, alto, z, altoMapa), z);
}

void ControlCamara::Desplaza2D(float& dx, float& dy) {
    if (!LimitesActivos()) {
        Aplica(origenX + dx, origenY + dy, zoom);
    } else if (tipoLimite == LIMITE_MAPA) {
        // Each axis is limited on its own, so a diagonal move against a map edge still slides
        // along it. The caller's dx and dy are not changed to match.
        Aplica(LimitaOrigen2D(origenX + dx, ancho, zoom, anchoMapa), LimitaOrigen2D(origenY + dy, alto, zoom, altoMapa),
               zoom);
    } else if (tipoLimite == LIMITE_CONTORNO) {
        DesplazaContorno(dx, dy);
    } else {
        Aplica(origenX, origenY, zoom);
    }
}

// A dry run of the 2D limits that applies nothing. The exact comparison works because the rules
// return z itself when they accept it; in 3D or without active limits the answer is true.
bool ControlCamara::IsZoomPermitido(float px, float py, float z) {
    if (!HayEscenario()) return false;
    if (Es3D() || !LimitesActivos()) return true;
    float r = z;
    if (tipoLimite == LIMITE_MAPA) {
        r = LimitaZoom2D(z, ancho, alto, anchoMapa, altoMapa);
    } else if (tipoLimite == LIMITE_CONTORNO) {
        float ox, oy;
        r = ZoomContorno(px, py, z, ox, oy);
    }
    return r == z;
}

void ControlCamara::SetVista(uint32_t giro, uint32_t inclinacion, const float objetivo[3], float z) {
    if (!HayEscenario()) return;
    z = LimitaZoom(z);
    if (Es3D())
        SetVista3D(giro, inclinacion, objetivo, z);
    else
        SetVista2D(giro, inclinacion, objetivo, z);
}

void ControlCamara::SetVista2D(uint32_t giro, uint32_t inclinacion, const float objetivo[3], float z) {
    // The angles go to the viewer before the target is projected, so the projection used below is
    // the one in place after that call.
    if (visor->TomaAngulos(giro, inclinacion)) EsperaMilisegundos(50);
    if (!visor->vista) return;
    Vec2 p;
    visor->vista->proyeccion.Proyecta(p, Vec3{objetivo[0], objetivo[1], objetivo[2]});
    if (!LimitesActivos()) {
        float ox, oy;
        Centro(p.x, p.y, z, ox, oy);
        Aplica(ox, oy, z);
    } else if (tipoLimite == LIMITE_MAPA) {
        // The view recentres even if the zoom stays the same, since the target may have changed.
        Aplica2D(p.x, p.y, z, true);
    } else if (tipoLimite == LIMITE_CONTORNO) {
        float ox, oy;
        const float r = ZoomContorno(p.x, p.y, z, ox, oy);
        Aplica(ox, oy, r);
    } else {
        Aplica(origenX, origenY, zoom);
    }
}

// Works the limits out from nothing, so a viewer without scenario, scene or view ends with none. A
// contour takes precedence, even in a 3D scenario; then come the map for 2D and the box for 3D.
void ControlCamara::CalculaLimites() {
    tipoLimite = LIMITE_NINGUNO;
    anchoMapa = altoMapa = 0;
    contorno = nullptr;
    rectLimite[0] = rectLimite[1] = rectLimite[2] = rectLimite[3] = 0;
    if (visor && visor->registroEscenario && visor->registroEscenario->escena && visor->vista) {
        const Escenario& e = *visor->registroEscenario;
        const Poligono2D* c = e.FindContorno(visor->puntoVista);
        // Fewer than three vertices enclose no area, so such a contour is passed over for the next
        // kind of limit. The polygon is only pointed to, not owned.
        if (c && c->GetNumVertices() >= 3) {
            contorno = c;
            tipoLimite = LIMITE_CONTORNO;
        } else if (e.tipo != Escenario::TIPO_3D) {
            GERectangulo r;
            visor->vista->GetRectEscena(r);
            anchoMapa = r.ancho;
            altoMapa = r.alto;
            tipoLimite = LIMITE_MAPA;
        } else {
            tipoLimite = LIMITE_CAJA3D;
            float px, py;
            if (cajaZoomMaximo && cajaZoomMaximo->valida && PivoteProyectado(px, py))
                cajaZoomMaximo->SituaRectZoomMaximo(px, py);
            if (cajaLimite && cajaLimite->valida) {
                cajaLimite->CalculaRectangulo(visor->vista->proyeccion);
                for (int i = 0; i < 4; i++) rectLimite[i] = cajaLimite->rect[i];
            }
        }
    }
    // The count goes down on every call, whichever limit was found, and stops at zero.
    if (limitesPendientes > 0) --limitesPendientes;
}

// Chooses the two limit boxes of 3D scenario n: its own data first, then the bounds of its sector,
// otherwise invalid. Any other scenario leaves the boxes as they were, though cambiado is cleared
// already.
void ControlCamara::InitCajas(int32_t n) {
    if (n < 0 || !cajaLimite) return;
    cambiado = 0;
    Escenario* e = g_Mundo ? g_Mundo->GetEscenario(n) : nullptr;
    if (!e || e->tipo != Escenario::TIPO_3D) return;
    const ControladorLimites3D* c = e->limites.get();
    float esquinas[8][3];
    // Fills the shared esquinas array and returns it, so each call overwrites the corners left by
    // the one before.
    auto copia = [&esquinas](const Caja3D& caja) {
        for (int i = 0; i < 8; i++)
            for (int j = 0; j < 3; j++) esquinas[i][j] = caja[size_t(i)][size_t(j)];
        return esquinas;
    };
    if (c && c->limite) {
        cajaLimite->Set(copia(*c->limite), CajaLimite3D::FUENTE_DATOS);
    } else if (Sector* s = g_Mundo->GetSector(uint32_t(n))) {
        float a[3] = {s->minX, s->minY, s->maxZ}, b[3] = {s->maxX, s->maxY, s->minZ};
        EsquinasDesdeDosPuntos(a, b, esquinas);
        const bool polilinea = visor && visor->registroEscenario && visor->registroEscenario->limites &&
                               visor->registroEscenario->limites->pivote &&
                               visor->registroEscenario->limites->pivote->tipo == PivoteCamara3D::POLILINEA;
        // A box built from the sector still counts as data when the scenario asks for the standard
        // one or the viewer's pivot is a polyline.
        cajaLimite->Set(esquinas,
                        (c && c->estandar) || polilinea ? CajaLimite3D::FUENTE_DATOS : CajaLimite3D::FUENTE_SECTOR);
    } else {
        cajaLimite->Invalida();
    }
    if (!cajaZoomMaximo) return;
    if (c && c->zoomMaximo) {
        // The limit box must be settled before this point, because its corners are the fallback
        // for the maximum-zoom box.
        cajaZoomMaximo->Set(copia(*c->zoomMaximo), CajaLimite3D::FUENTE_DATOS);
    } else if (cajaLimite->valida) {
        cajaZoomMaximo->Set(cajaLimite->esquinas, CajaLimite3D::FUENTE_COPIA);
    } else {
        cajaZoomMaximo->Invalida();
        return;
    }
    if (cajaZoomMaximo->valida) cajaZoomMaximo->CalculaRectZoomMaximo(ANGULO_40, e->posGiro);
}

void ControlCamara::GetCentroMundo(float out[3], int32_t flags, Sector* sector) {
    if (!visor || !visor->vista) return;
    const GEVista& v = *visor->vista;
    // The halves are integer divisions, so a width of 801 gives pixel 400. Without a viewer or
    // view, out keeps its contents.
    PantallaAMundo(out, v.proyeccion, v.origen.x, v.origen.y, v.escalaInversa, visor->registroEscenario,
                   float(ancho / 2), float(alto / 2), flags, sector);
}

// Turns a view pixel into a world point. The pixel is first scaled and offset into the scene, so
// pixel 400 with inverse 0.5 and origin 300 gives 500; the scenario type, pivot and flags then
// decide the height at which it is unprojected.
void ControlCamara::PantallaAMundo(float out[3], const GEProyeccion& p, float ox, float oy, float inv,
                                   const Escenario* e, float px, float py, int32_t flags, Sector* sector) {
    if (!e) return;
    const Vec2 s{px * inv + ox, py * inv + oy};
    const PivoteCamara3D* pivote = e->limites ? e->limites->pivote.get() : nullptr;
    const int32_t tipo = e->tipo == Escenario::TIPO_3D && pivote ? pivote->tipo : PivoteCamara3D::NINGUNO;
    // Bit 4 of flags forces the ground rule for the two pivot kinds that would otherwise have
    // their own.
    const bool suelo = e->tipo != Escenario::TIPO_3D || tipo == PivoteCamara3D::NINGUNO ||
                       (flags & 4 && (tipo == PivoteCamara3D::TIENDE_A_POSGIRO || tipo == PivoteCamara3D::POLILINEA));
    Vec3 r{};
    if (suelo) {
        // With this ratio practically zero the ground is not unprojected and the result is the
        // world origin. A zero m[8] skips the test to avoid the division.
        if (p.m[8] != 0.0f && std::fabs(p.m[5] / p.m[8]) <= 0.00001f) {
            out[0] = out[1] = out[2] = 0.0f;
            return;
        }
        // The caller's sector counts only outside 3D; in 3D, or when none is given, the scenario's
        // own is looked up. If nothing is picked there, the plane at height 0 is used.
        Sector* sec = e->tipo != Escenario::TIPO_3D ? sector : nullptr;
        if (!sec && g_Mundo) sec = g_Mundo->GetSector(uint32_t(e->indice));
        ResultadoPick pick;
        if (sec && sec->PickSuelo(s.x, s.y, p, pick)) {
            r = Vec3{pick.punto[0], pick.punto[1], pick.punto[2]};
            if ((flags & 1) && pick.hayAltura) r.z = pick.altura;
        } else {
            p.Desproyecta(r, s, 0.0f);
        }
    } else if (tipo == PivoteCamara3D::POLILINEA && pivote->puntos.size() >= 2) {
        std::vector<Vec2> q(pivote->puntos.size());
        for (size_t i = 0; i < q.size(); i++)
            p.Proyecta(q[i], Vec3{pivote->puntos[i][0], pivote->puntos[i][1], pivote->puntos[i][2]});
        Vec2 c;
        // The index must name the first point of a segment, since the next point is read too. The
        // height is the mean of both ends: 10 and 30 give 20, wherever the nearest point falls.
        const int32_t i = PuntoMasCercanoPolilinea(q.data(), int32_t(q.size()), s.x, s.y, c);
        const float z0 = pivote->puntos[size_t(i)][2], z1 = pivote->puntos[size_t(i) + 1][2];
        p.Desproyecta(r, c, z0 == z1 ? z0 : (z0 + z1) * 0.5f);
    } else {
        // Pulled toward the pivot (and the circular limit, which has no rule of its own): the
        // ground at the pivot's height.
        p.Desproyecta(r, s, e->posGiro[0] != Escenario::kSinPosGiro ? e->posGiro[2] : 0.0f);
    }
    out[0] = r.x, out[1] = r.y, out[2] = r.z;
}

// Moves an odd origin to an even one once the view has been still for 25 counted frames, only at
// zoom 1 and outside 3D. After a move the first 25 calls just count.
void ControlCamara::AlineaOrigenPar() {
    if (!visor || !visor->vista || zoom != 1.0f) return;
    if (!visor->registroEscenario || visor->registroEscenario->tipo == Escenario::TIPO_3D) return;
    if (g_Opciones && !g_Opciones->yuvDescomprimido) return;
    if (framesDesdeCambio >= 25) {
        float x = std::trunc(visor->vista->origen.x);
        // Only the view's origin changes, not origenX, and the fraction survives: 301.6 becomes
        // 300.6, and -3 becomes -4.
        if (std::fmod(x, 2.0f) != 0.0f) visor->vista->origen.x -= 1.0f;
    }
    ++framesDesdeCambio;
}

// Saves or loads in one fixed order and returns 1 on a stream error. Loading fills only the
// control's fields; the view receives them when Aplica next runs.
int ControlCamara::Serializa(int grabar, StreamGrabacion* s, Visor* v) {
    if (!grabar) {
        Libera();
        modoPivote = 0;
        tipoLimite = LIMITE_NINGUNO;
        anchoMapa = altoMapa = 0;
        rectLimite[0] = rectLimite[1] = rectLimite[2] = rectLimite[3] = 0;
        contorno = nullptr;
        limitesPendientes = 2;
    }
    s->SerializaUint8(grabar, cajasReservadas);
    visor = v;
    if (!cajasReservadas) return s->HayError() ? 1 : 0;
    s->SerializaFloat(grabar, origenX);
    s->SerializaFloat(grabar, origenY);
    s->SerializaFloat(grabar, zoom);
    s->SerializaInt32(grabar, ancho);
    s->SerializaInt32(grabar, alto);
    s->SerializaInt32(grabar, framesDesdeCambio);
    s->SerializaUint8(grabar, cambiado);
    for (std::unique_ptr<CajaLimite3D>* caja : {&cajaLimite, &cajaZoomMaximo}) {
        uint32_t presente = *caja ? 1 : 0;
        s->SerializaUint32(grabar, presente);
        // Stops before a failed read can decide whether a box is created.
        if (s->HayError()) break;
        if (!grabar) {
            *caja = presente ? std::make_unique<CajaLimite3D>() : nullptr;
            // A box read from the stream starts from its reset state, because an invalid one loads
            // nothing but its flag.
            if (*caja) (*caja)->Reset();
        }
        if (*caja) (*caja)->Serializa(grabar, s);
    }
    // The maximum-zoom box's offsets are not saved: they are computed again from the loaded
    // corners and the scenario's pivot.
    const Escenario* e = !grabar && v && g_Mundo ? g_Mundo->GetEscenario(v->escenario) : nullptr;
    if (e && cajaZoomMaximo && cajaZoomMaximo->valida) cajaZoomMaximo->CalculaRectZoomMaximo(ANGULO_40, e->posGiro);
    return s->HayError() ? 1 : 0;
}
