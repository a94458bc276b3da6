// The entity's selection zone setters, the silhouette made from its zone, the per-tick lighting
// and the per-frame visibility passes.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Escala.h"
#include "Juego/Volumenes/LinExtru.h"
#include "Juego/Volumenes/VolColision.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "utils/DocumentoMsb.h"
#include "utils/Memoria.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t FL_ZONA_FIJA = 0x8;
constexpr uint32_t FL_ESTADO_ILUMINADO = 0x800;
constexpr uint32_t FL_ESTADO_SIN_VISIBILIDAD = 0x4000000;
constexpr uint32_t FL_ESTADO_VISIBLE_RED = 0x4;
constexpr int32_t kTipoCilindro = 7, kTipoCharco = 13, kTipoPoly3d = 3, kTipoLinExtru = 4, kTipoEscala = 11;
constexpr int32_t kMaxTextoZona = 3000;
constexpr int32_t kFrameSilueta = 3;
constexpr float kAlturaGanchoFijo = 314.0f;

// A new zone of the kind, placed at the old zone's point; null without memory.
template <class T> T* ZonaNueva(const char* clase, const Esfera* vieja) {
    auto* z = static_cast<T*>(RegistroVolumenes::Create(clase));
    if (z && vieja) std::memcpy(z->pos, vieja->pos, sizeof z->pos);
    return z;
}

void Sustituye(Esfera*& zona, Esfera* nueva) {
    if (!nueva) return;
    if (zona) RegistroVolumenes::Destruye(zona);
    zona = nueva;
}

// The leaves of a door; false for an entity that is no door.
bool HojasPuerta(Bicho* b, ObjetoGrafico* (&hojas)[2]) {
    hojas[0] = hojas[1] = nullptr;
    if (b->tipo == TPB_PUERTA) {
        if (auto* p = dynamic_cast<ComporPuerta*>(b->GetComportamiento()))
            hojas[0] = &p->GetHoja(0), hojas[1] = &p->GetHoja(1);
    } else if (b->tipo == TPB_PUERTASECTOR) {
        if (auto* p = dynamic_cast<ComporPuertaSector*>(b->GetComportamiento()))
            hojas[0] = &p->GetHoja(0), hojas[1] = &p->GetHoja(1);
    }
    return hojas[0] != nullptr;
}

// The door leaves' flash, made on each leaf the door has (a leaf it lacks was never built and
// takes nothing); false for an entity that is no door.
bool PreparaFlashHojasPuerta(Bicho* b) {
    ObjetoGrafico* hojas[2];
    if (!HojasPuerta(b, hojas)) return false;
    for (ObjetoGrafico* h : hojas) h->SetModo();
    return true;
}

} // namespace

void Bicho::SetZonaSeleccionMedidas(float radio, float altura) {
    if (flagsZona & FL_ZONA_FIJA) return;
    if (zonaSeleccion && zonaSeleccion->GetTipo() == kTipoCilindro) {
        auto* c = static_cast<Cilindro*>(zonaSeleccion);
        c->radioCilindro = radio;
        c->SetAltura(altura);
        return;
    }
    auto* c = ZonaNueva<Cilindro>("Cilindro", zonaSeleccion);
    if (!c) return;
    float punto[3];
    std::memcpy(punto, c->pos, sizeof punto);
    c->Init(radio, altura);
    std::memcpy(c->pos, punto, sizeof punto);
    Sustituye(zonaSeleccion, c);
}

void Bicho::SetZonaSeleccionCharco(int32_t radio) {
    if (flagsZona & FL_ZONA_FIJA) return;
    if (zonaSeleccion && zonaSeleccion->GetTipo() == kTipoCharco) {
        static_cast<Charco*>(zonaSeleccion)->InitRadio(radio);
        return;
    }
    auto* c = ZonaNueva<Charco>("Charco", zonaSeleccion);
    if (!c) return;
    float punto[3];
    std::memcpy(punto, c->pos, sizeof punto);
    c->InitRadio(radio);
    std::memcpy(c->pos, punto, sizeof punto);
    c->propio = 1;
    Sustituye(zonaSeleccion, c);
}

void Bicho::SetZonaSeleccionPoligono(const float (&extremo)[3]) {
    if (flagsZona & FL_ZONA_FIJA) return;
    auto* l = ZonaNueva<Linea>("Linea", zonaSeleccion);
    if (!l) return;
    l->Init(this, extremo[0], extremo[1], extremo[2], escenario);
    Sustituye(zonaSeleccion, l);
}

void Bicho::UpdateFlash() {
    if (!PreparaFlashHojasPuerta(this)) {
        if (animador)
            animador->CreaEfectoFlash();
        else if (animador2d)
            animador2d->AddSubobjeto();
        else
            CreaSiluetaZona();
    }
    if (dummy && dummy->animador)
        dummy->animador->CreaEfectoFlash();
    else if (dummy && dummy->animador2d)
        dummy->animador2d->AddSubobjeto();
}

void Bicho::SetFlashGrafico(uint32_t modo) {
    modoFlashGrafico = modo;
    // The mode is the flash kind the parts run; 0 ends what runs.
    const auto efecto = static_cast<int32_t>(modo);
    ObjetoGrafico* hojas[2];
    if (HojasPuerta(this, hojas)) {
        for (ObjetoGrafico* h : hojas) h->SetLuz2(efecto, 0);
    } else if (animador) {
        // The flash UpdateFlash prepared; none is made here.
        if (animador->GetEfectoFlash()) animador->SetEfecto(efecto, 0);
    } else if (animador2d) {
        animador2d->SetLuz2(efecto, 0);
    }
    if (silueta) silueta->SetLuz2(efecto, 0);
    if (dummy) dummy->SetFlash(efecto);
}

void Bicho::SetColorFlashGrafico(uint8_t r, uint8_t g, uint8_t b) {
    colorFlashGrafico[0] = r, colorFlashGrafico[1] = g, colorFlashGrafico[2] = b;
    ObjetoGrafico* hojas[2];
    if (HojasPuerta(this, hojas)) {
        for (ObjetoGrafico* h : hojas) h->SetLuz(r, g, b);
    } else if (animador) {
        animador->SetColorEfecto(r, g, b);
    } else if (animador2d) {
        animador2d->SetLuz(r, g, b);
    }
    if (silueta) silueta->SetLuz(r, g, b);
    if (dummy) dummy->SetColorFlash(r, g, b);
}

void Bicho::ClearFlashGrafico() {
    modoFlashGrafico = 0;
    ObjetoGrafico* hojas[2];
    if (HojasPuerta(this, hojas)) {
        for (ObjetoGrafico* h : hojas) h->ApagaLuz();
    } else if (animador) {
        animador->StopEfecto();
    } else if (animador2d) {
        animador2d->ApagaLuz();
    }
    if (silueta) silueta->ApagaLuz();
    if (dummy) dummy->SetFlash(EfectoFlash::NINGUNO);
}

bool Bicho::StepFlashGraficos() {
    // Only the flashes UpdateFlash prepared are stepped: a visibility test makes none, so a part
    // that never flashed saves as it was.
    bool activo = false;
    ObjetoGrafico* hojas[2];
    if (HojasPuerta(this, hojas)) {
        for (ObjetoGrafico* h : hojas)
            if (h->GetEfecto()) activo = h->CreaSubobjeto() || activo;
    } else if (animador) {
        if (animador->GetEfectoFlash()) activo = animador->InitEfecto();
    } else if (animador2d) {
        if (animador2d->GetFlash()) activo = animador2d->ActualizaSubobjeto();
    }
    if (silueta && silueta->GetFlash()) activo = silueta->ActualizaSubobjeto() || activo;
    if (dummy) activo = dummy->UpdateFlash() || activo;
    return activo;
}

int Bicho::SetZonaSeleccionDescr(float altura, const char* vertices) {
    if (flagsZona & FL_ZONA_FIJA) return 0;
    if (!vertices) return 1;
    char texto[kMaxTextoZona + 1];
    const int n = std::snprintf(texto, sizeof texto, "[ .VERTICES ( %s ) .ALTURA %f ]", vertices, double(altura));
    // A text that does not fit is refused whole rather than parsed cut.
    if (n < 0 || n > kMaxTextoZona) return 1;
    if (zonaSeleccion) RegistroVolumenes::Destruye(zonaSeleccion);
    zonaSeleccion = nullptr;
    ParserMsb local;
    ParserMsb* parser = g_ParserMsb && g_ParserMsb->IsListo() ? g_ParserMsb : &local;
    if (parser == &local && local.Init()) return 1;
    DocumentoMsb* d = parser->ParseTexto(texto, nullptr);
    int r = 1;
    if (d) {
        auto* z = static_cast<Poly3d*>(RegistroVolumenes::Create("Poly3d"));
        if (z && z->Load(d->GetRaiz()) == 0)
            zonaSeleccion = z, r = 0;
        else
            RegistroVolumenes::Destruye(z);
        parser->FreeDocumento(d);
    }
    if (parser == &local) local.Free();
    return r;
}

void Bicho::UpdateZonaSeleccion() {
    if (!zonaSeleccion) return;
    // A pole places its zone once, with its own height.
    bool fija = tipo == TPB_ASIENTOESCONDITE || tipo == TPB_ESCALA_SABANA || tipo == TPB_POSTE;
    if (tipo == TPB_GANCHO && datosTipo) {
        float f = 0;
        std::memcpy(&f, &datosTipo->palabras[0], sizeof f);
        fija = f >= kAlturaGanchoFijo;
    }
    if (!fija) zonaSeleccion->SetPosicion(pos, volumen ? volumen->GetAltura() : 0.0f);
    zonaSeleccion->SetParametro(angulo);
    zonaSeleccion->sector = escenario;
}

void Bicho::CreaSiluetaZona() {
    Esfera* z = zonaSeleccion;
    if (!z || !z->propio) return;
    std::vector<float> puntos;
    float altura = 0, radio = 0;
    auto cuadro = [&](std::initializer_list<float> xy, float alto) {
        puntos.assign(xy);
        altura = alto;
    };
    switch (z->GetTipo()) {
        case kTipoCilindro:
            radio = static_cast<const Cilindro*>(z)->radioCilindro;
            altura = static_cast<const Cilindro*>(z)->altura;
            break;
        case kTipoCharco:
            radio = float(static_cast<const Charco*>(z)->radioCharco);
            altura = 1;
            break;
        case kTipoPoly3d: {
            auto* p = static_cast<const Poly3d*>(z);
            for (int32_t i = 0; i < p->base.GetNumVertices(); i++) {
                puntos.push_back(p->base.GetVertices()[i].x);
                puntos.push_back(p->base.GetVertices()[i].y);
            }
            altura = p->altura;
            break;
        }
        case kTipoLinExtru: {
            auto* l = static_cast<const LinExtru*>(z);
            const float a = l->anchoDer, b = l->anchoIzq, c = l->desplAtras;
            cuadro({1 - c, -a, 1 - c, b, -1 - c, b, -1 - c, -a}, l->alto);
            break;
        }
        case kTipoEscala: {
            const float s = static_cast<const Escala*>(z)->longitud;
            cuadro({1, -s, 1, s, -1, s, -1, -s}, static_cast<const Escala*>(z)->alturaCaja);
            break;
        }
        default: return;
    }
    auto* r = CreaObjeto<RepresentacionObjeto>();
    if (!r) return;
    DestruyeObjeto(silueta);
    silueta = r;
    std::snprintf(r->nombre, sizeof r->nombre, "%s", "SILUETAVOID.AN2");
    // An outline as x, y pairs, or a cylinder by its radius; then the height.
    r->vertices = std::move(puntos);
    r->numVertices = int32_t(r->vertices.size() / 2);
    r->esCilindro = r->vertices.empty() ? 1 : 0;
    r->altura = altura;
    r->radio = radio;
    ColocaRepresentacion(r, z->posFija ? z->pos : pos, angulo, escenario);
    r->visible = 1;
    r->listaEscena = kFrameSilueta;
    modoSilueta = 2;
}

void Bicho::UpdateIluminacion() {
    if (!g_Mundo || g_Mundo->modoLuz != 1) return;
    Mundo::IluminacionObjeto luz;
    g_Mundo->IluminaObjeto(pos, escenario, luz);
    if (luz.iluminado) {
        flagsEstado |= FL_ESTADO_ILUMINADO;
        // A hidden character takes the light but is not listed among what the light shows.
        if (luz.luz && visible && !luz.luz->bichosIluminados.Contiene(this)) luz.luz->bichosIluminados.Add(this);
    } else {
        flagsEstado &= ~FL_ESTADO_ILUMINADO;
    }
    if (animador2d) animador2d->SetFlagEscena(luz.iluminado);
    if (animador) animador->SetIluminacion(luz.iluminado != 0, luz.valor1, luz.valor2);
}

void Bicho::UpdateResaltado() {
    if (bando != BANDO_ALIADO || !GetEstadoPartida().red) return;
    visiblePermitido = (flagsEstado & FL_ESTADO_VISIBLE_RED) ? 1 : 0;
    AplicaVisibilidad();
}

bool Bicho::UpdatePosGrafico() {
    UpdateResaltado();
    if (!visible) return false;
    if (animador && animador->IsCargado()) {
        animador->SetPosicion(angulo, pos[0], pos[1], pos[2], poligono, escenario);
        return true;
    }
    // A 2D representation is laid at its own origin, which its behaviour keeps: it need not be the
    // character's position (a fence's is the origin of its points).
    if (!animador2d) return false;
    if (animador2d->creado) animador2d->Coloca();
    return true;
}

bool Bicho::UpdateVisibilidad() {
    bool mostrado = false;
    if (!(flagsEstado & FL_ESTADO_SIN_VISIBILIDAD)) {
        mostrado = StepFlash();
        // The graphic parts step their flash and report it. (A step that shows nothing has
        // cleared the mode, so the mode last told, which no save holds, adds nothing.) The steady
        // highlight, which the step answers for in any case, lasts while a part still shows it.
        const bool partes = StepFlashGraficos();
        if (partes) mostrado = true;
        if (!partes && (flagsFlash & 0x40)) {
            flagsFlash &= ~0x40u;
            flashMostrado = 0;
        }
    }
    if (silueta) {
        const bool enZona = modoSilueta == 2 && zonaSeleccion && zonaSeleccion->posFija;
        ColocaRepresentacion(silueta, enZona ? zonaSeleccion->pos : pos, angulo, escenario);
    }
    return mostrado;
}
