// A viewer's saved form: its window, camera, restrictions, view state and automatic camera in a
// fixed order, the same walk saving and loading.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Pantalla/Interfaz/BotonVisor.h"
#include "Pantalla/Interfaz/MovimientosCamara.h"
#include "Pantalla/Interfaz/OverlayVisorOptico.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/StreamGrabacion.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The longest title a saved viewer may carry, terminator included.
constexpr int32_t kMaxTitulo = 256;
constexpr int64_t kBytesMemoriaVista = 32;

void Relleno(int grabar, StreamGrabacion* s, int32_t n) {
    uint8_t ceros[4] = {};
    s->Serializa(grabar, ceros, n);
}

void SerializaRect(int grabar, StreamGrabacion* s, GERectangulo& r) {
    s->SerializaInt32(grabar, r.x);
    s->SerializaInt32(grabar, r.y);
    s->SerializaInt32(grabar, r.ancho);
    s->SerializaInt32(grabar, r.alto);
}

// A presence word: written as 1, any non-zero value read counts.
bool SerializaPresencia(int grabar, StreamGrabacion* s, bool presente) {
    uint32_t w = presente ? 1 : 0;
    s->SerializaUint32(grabar, w);
    return w != 0;
}

void SerializaMemoria(int grabar, StreamGrabacion* s, MemoriaVistaEscenario& m) {
    s->SerializaInt32(grabar, m.escenario);
    for (float& v : m.centro) s->SerializaFloat(grabar, v);
    s->SerializaInt32(grabar, m.puntoVista);
    s->SerializaFloat(grabar, m.inclinacion);
    s->SerializaFloat(grabar, m.giro);
    s->SerializaFloat(grabar, m.zoom);
}

} // namespace

int Visor::Serializa(int grabar, StreamGrabacion* s, GestorVisores* gestorDueno) {
    if (!grabar) {
        Cierra();
        Reset();
        // Moves of the game before the load do not go on in the loaded one.
        giroCamara.reset();
        viaje.reset();
        transicionFuera.reset();
        transicionDentro.reset();
        gestorVisores = gestorDueno;
    }
    float zoomRestaurar = control ? control->zoom : 1.0f;

    // 1-2: the entity to follow again.
    Bicho* seguir = static_cast<Bicho*>(bichoSeguir.objetivo);
    if (SerializaRefBicho(grabar, seguir, s) != 0) return 1;
    if (!grabar) {
        RefSegura::Reset(&bichoSeguir);
        if (seguir) RefSegura::Set(&bichoSeguir, seguir);
    }
    s->SerializaUint8(grabar, bloqueoRestaurar);

    // 3-4: the title.
    if (SerializaPresencia(grabar, s, titulo != nullptr)) {
        int32_t n = titulo ? int32_t(std::strlen(titulo) + 1) : 0;
        if (grabar && n > kMaxTitulo) n = kMaxTitulo;
        s->SerializaInt32(grabar, n);
        if (!grabar && (n < 1 || n > kMaxTitulo || n > s->GetRestante())) {
            s->MarcaError("viewer title length out of range");
            return 1;
        }
        std::vector<char> texto(size_t(n), '\0');
        if (grabar) std::memcpy(texto.data(), titulo, size_t(n - 1));
        s->Serializa(grabar, texto.data(), n);
        if (!grabar) {
            texto[size_t(n - 1)] = '\0';
            SetTitulo(texto.data());
        }
    }

    // 5-10: the window, the render state and the buttons' switches.
    SerializaRect(grabar, s, rect);
    s->SerializaInt32(grabar, capa);
    uint8_t iniciada = inicializada ? 1 : 0;
    s->SerializaUint8(grabar, iniciada);
    if (!grabar) inicializada = iniciada != 0;
    s->SerializaInt32(grabar, estadoRender.a);
    s->SerializaUint8(grabar, estadoRender.forzar);
    Relleno(grabar, s, 3);
    s->SerializaInt32(grabar, estadoRender.b);
    s->SerializaInt32(grabar, estadoRender.c);
    s->SerializaInt32(grabar, estadoRender.d);
    s->SerializaUint8(grabar, estadoRender.e);
    Relleno(grabar, s, 3);
    s->SerializaInt32(grabar, estadoRender.f);
    s->SerializaUint8(grabar, secundario);
    s->SerializaUint8(grabar, muestraCerrarIr);

    // 11-21: camera and view switches.
    for (float& v : centroCache) s->SerializaFloat(grabar, v);
    s->SerializaInt32(grabar, puntoVista);
    SerializaRect(grabar, s, rectVista);
    s->SerializaUint8(grabar, bloqueoCamara);
    s->SerializaInt32(grabar, borde);
    s->SerializaUint8(grabar, sucio);
    s->SerializaUint8(grabar, camaraTomada);
    s->SerializaInt32(grabar, escenario);
    s->SerializaUint8(grabar, interruptores[1]);
    s->SerializaUint8(grabar, vistaCambiadaFueraTick);
    s->SerializaUint8(grabar, enTick);

    // 22: the view memory.
    int32_t numMemorias = int32_t(memoriaVistas.size());
    s->SerializaInt32(grabar, numMemorias);
    if (s->HayError()) return 1;
    if (!grabar) {
        if (numMemorias < 0 || numMemorias > s->GetRestante() / kBytesMemoriaVista) {
            s->MarcaError("viewer view memory count out of range");
            return 1;
        }
        memoriaVistas.assign(size_t(numMemorias), MemoriaVistaEscenario{});
    }
    for (MemoriaVistaEscenario& m : memoriaVistas) SerializaMemoria(grabar, s, m);

    // 23-38: following, preset, restrictions, pending changes and the last exterior view.
    s->SerializaUint8(grabar, siguiendo);
    s->SerializaInt32(grabar, escenarioAnterior);
    s->SerializaUint8(grabar, presetPendiente);
    s->SerializaInt32(grabar, preset.escenario);
    for (float& v : preset.punto) s->SerializaFloat(grabar, v);
    s->SerializaInt32(grabar, preset.puntoVista);
    s->SerializaFloat(grabar, preset.giro);
    s->SerializaFloat(grabar, preset.zoom);
    s->SerializaInt32(grabar, restricciones.flags);
    for (int32_t& v : restricciones.caja) s->SerializaInt32(grabar, v);
    s->SerializaFloat(grabar, restricciones.zoomMinimo);
    s->SerializaFloat(grabar, restricciones.zoomMaximo);
    for (float& v : restricciones.centroReferencia) s->SerializaFloat(grabar, v);
    for (float& v : restricciones.centroFijo) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, restricciones.zoomFijado);
    s->SerializaUint8(grabar, restricciones.mascaraPuntosVista);
    for (int32_t& v : cajaPendiente) s->SerializaInt32(grabar, v);
    s->SerializaUint8(grabar, restriccionesPendientes);
    s->SerializaFloat(grabar, zoomPendiente[0]);
    s->SerializaFloat(grabar, zoomPendiente[1]);
    s->SerializaInt32(grabar, mascaraPendiente);
    s->SerializaUint8(grabar, esperaTransicion);
    s->SerializaUint8(grabar, giroPendiente);
    s->SerializaUint32(grabar, anguloPendiente);
    s->SerializaUint8(grabar, ciego);
    uint8_t cero = 0;
    s->SerializaUint8(grabar, cero);
    s->SerializaInt32(grabar, id);
    s->SerializaFloat(grabar, zoomRestaurar);
    s->SerializaInt32(grabar, ultimaVistaExterior);
    s->SerializaUint32(grabar, ultimoGiroExterior);
    if (s->HayError()) return 1;

    // 39: the camera control.
    if (!grabar) control = std::make_unique<ControlCamara>();
    if (control) {
        if (control->Serializa(grabar, s, this) != 0) return 1;
    } else {
        // A viewer without a camera control saves the cleared form.
        ControlCamara vacio;
        if (vacio.Serializa(grabar, s, this) != 0) return 1;
    }

    // 40: the optical overlay.
    if (SerializaPresencia(grabar, s, overlayOptico != nullptr)) {
        if (!grabar) overlayOptico = std::make_unique<OverlayVisorOptico>();
        s->SerializaUint8(grabar, overlayOptico->activo);
        if (overlayOptico->activo) {
            int32_t tipo = overlayOptico->tipo;
            s->SerializaInt32(grabar, tipo);
            if (!grabar) overlayOptico->SetTipo(tipo);
        }
    }

    // 41: the buttons.
    const bool hayIr = SerializaPresencia(grabar, s, botonIr != nullptr);
    const bool hayCerrar = SerializaPresencia(grabar, s, botonCerrar != nullptr);
    if (s->HayError()) return 1;
    if (!grabar) {
        auto boton = [&](std::unique_ptr<BotonVisor>& b, int32_t valor, const char* nombre) {
            b = std::make_unique<BotonVisor>();
            b->Init(this, valor, capa + 1, nombre);
        };
        if (hayIr) boton(botonIr, 2, "GoV");
        if (hayCerrar) boton(botonCerrar, 1, "CloseV");
        boton(botonCamara, 0, "CamaraV");
        ColocaBotones();
        registroEscenario = g_Mundo ? g_Mundo->GetEscenario(escenario) : nullptr;
        TomaEscenaEscenario();
        if (vista) {
            vista->SetZoom(control->zoom > 0.0f ? control->zoom : 1.0f);
            vista->ancho = rectVista.ancho;
            vista->alto = rectVista.alto;
            vista->anchoMundo = float(rectVista.ancho) * vista->zoomInverso;
            vista->altoMundo = float(rectVista.alto) * vista->zoomInverso;
        }
    }

    // 42: the view state, written always (zeros without a view) as it is always read.
    if (SerializaVista(grabar, s) != 0) return 1;

    // 43: the running travel or follow, which goes on after a load.
    if (SerializaPresencia(grabar, s, viaje && viaje->activo)) {
        if (!grabar) viaje = std::make_unique<ViajeCamara>();
        if (viaje->Serializa(grabar, s) != 0) return 1;
        if (!grabar) {
            viaje->visor = this;
            // A block that says it is not running leaves no travel.
            if (!viaje->activo) viaje.reset();
        }
    }

    // 44: the automatic camera.
    if (!grabar) camaraAutomatica = std::make_unique<CamaraAutomatica>();
    if (camaraAutomatica) {
        if (camaraAutomatica->Serializa(grabar, s) != 0) return 1;
    } else {
        CamaraAutomatica vacia;
        if (vacia.Serializa(grabar, s) != 0) return 1;
    }
    if (!grabar) vistaCambiada = 1;
    return s->HayError() ? 1 : 0;
}

int Visor::SerializaVista(int grabar, StreamGrabacion* s) {
    uint32_t hayPuntoVista = vista && vista->puntoVista ? 1 : 0;
    uint32_t hayCamara = vista && vista->camara ? 1 : 0;
    uint32_t giro = vista ? vista->giro : 0, inclinacion = vista ? vista->inclinacion : 0;
    Vec2 desplazamiento = vista ? vista->desplazamiento : Vec2{};
    // The other flags are the last frame's drawing requests, made again by every frame: only the
    // hidden bit is the game's, so a save does not depend on whether frames were drawn.
    uint32_t flags = vista ? vista->flags & GEVista::FLAG_OCULTA : 0;
    Vec2 origen = vista ? vista->origen : Vec2{};
    s->SerializaUint32(grabar, hayPuntoVista);
    s->SerializaUint32(grabar, hayCamara);
    s->SerializaUint32(grabar, giro);
    s->SerializaUint32(grabar, inclinacion);
    s->SerializaFloat(grabar, desplazamiento.x);
    s->SerializaFloat(grabar, desplazamiento.y);
    s->SerializaUint32(grabar, flags);
    s->SerializaFloat(grabar, origen.x);
    s->SerializaFloat(grabar, origen.y);
    if (s->HayError()) return 1;
    if (grabar || !vista) return 0;
    vista->SetAngulos(giro, inclinacion, desplazamiento);
    if ((hayPuntoVista || hayCamara) && vista->escena) vista->SetPuntoVista(vista->escena->GetPuntoVista(puntoVista));
    control->SetEstado(control->origenX, control->origenY, control->zoom);
    // The saved origin stands: a still 2D view's may sit a pixel off the control's.
    vista->origen = origen;
    // A loaded view draws its first frame as a new one does.
    vista->flags = (GEVista::kFlagsIniciales & ~GEVista::FLAG_OCULTA) | (flags & GEVista::FLAG_OCULTA);
    return 0;
}
