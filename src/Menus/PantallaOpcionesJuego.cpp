// The game options.
#include "Menus/PantallaOpcionesJuego.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "Main/EstadoAplicacion.h"
#include "Main/FuentesAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Menus/PantallaOpciones.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_Deslizador.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <new>

namespace {

// Shows the game options and writes each change back to g_Opciones as it happens. Init makes two
// switches for every owner and adds the scenario switch, the test button and the quality slider
// only when IsMenuPrincipal holds, so the other methods ask the same question before using them.
// Abre copies the stored options into the sliders, and OnNotificaHija carries each move the other
// way. The two directions must agree on which position means on.
V_Deslizador* CreaInterruptor(int32_t desplazamiento) {
    auto* d = new (std::nothrow) V_Deslizador;
    if (!d) return nullptr;
    d->Init(194, 30, 68, 18, 27, desplazamiento);
    d->SetRango(0, 1, 0);
    return d;
}

} // namespace

void PantallaOpcionesJuego::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    tooltips = sonidos = cargaDinamica = calidad = nullptr;
    botonPrueba = nullptr;
}

int PantallaOpcionesJuego::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                                const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    // Walks the addresses of the fields so each new switch lands in its own member. A failed
    // allocation ends Init with 1.
    for (V_Deslizador** d : {&tooltips, &sonidos}) {
        *d = CreaInterruptor(15);
        if (!*d) return 1;
        AddHija(*d);
    }
    // Everything below exists only in the main menu; elsewhere these pointers stay null.
    if (!IsMenuPrincipal()) return 0;
    cargaDinamica = CreaInterruptor(-8);
    if (!cargaDinamica) return 1;
    const uint32_t extremos[2] = {IdCadena("PBAJ"), IdCadena("PALT")};
    cargaDinamica->SetTextos(extremos, 2, Fuente12Color, 0xFFFF);
    AddHija(cargaDinamica);
    botonPrueba = CreaBotonGrafico();
    if (!botonPrueba) return 1;
    calidad = new (std::nothrow) V_Deslizador;
    if (!calidad) return 1;
    calidad->Init(137, 30, 18, 18, 27, -9);
    calidad->SetRango(0, 2, 0);
    uint32_t presets[3];
    // Slider positions 0-2 use the same text indices that Draw uses for the test results.
    for (int32_t i = 0; i < 3; i++) presets[i] = GetIdTextoDificultad(i);
    calidad->SetTextos(presets, 3, Fuente12Color, 0xFFFF);
    AddHija(calidad);
    return 0;
}

void PantallaOpcionesJuego::Abre() {
    CargaLibreriaOpciones(*this, kLibreria, tipoDueno == DUENO_MENU_PRINCIPAL ? kFondo : kFondoJuego);
    // Looked up after the library is loaded; all the sliders share this one thumb image. Without
    // an owner no library is loaded, so the image is null.
    GEBitmap* barra = dueno ? BuscaGrafico("botonbarra") : nullptr;
    tooltips->imagenPulgar = barra;
    sonidos->imagenPulgar = barra;
    if (IsMenuPrincipal()) {
        cargaDinamica->imagenPulgar = barra;
        calidad->imagenPulgar = barra;
        calidad->activo = true;
        botonPrueba->SetGrafico(BuscaGrafico("check"));
    }
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    if (g_Opciones) {
        // These two switches are inverted: an option that is on goes to position 0. OnNotificaHija
        // undoes this with v <= 0.
        tooltips->SetValor(g_Opciones->tooltip ? 0 : 1);
        sonidos->SetValor(g_Opciones->pintarSonidos ? 0 : 1);
        if (IsMenuPrincipal()) {
            // Not inverted, unlike the two above: a nonzero option goes to position 1.
            cargaDinamica->SetValor(g_Opciones->cargaDinamicaEscenarios3D != 0 ? 1 : 0);
            calidad->SetValor(g_Opciones->nivel);
        }
    }
    SetEnfocada(nullptr);
}

void PantallaOpcionesJuego::Cierra() {
    // The images belong to the library the owner frees.
    for (V_Deslizador* d : {tooltips, sonidos, cargaDinamica, calidad})
        if (d) d->imagenPulgar = nullptr;
    // The button stays for the next Abre, which looks its image up again.
    if (botonPrueba) botonPrueba->SetGrafico(nullptr);
}

void PantallaOpcionesJuego::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    if (IsMenuPrincipal()) {
        botonPrueba->SetPos(offsetX + 193, offsetY + 131);
        calidad->SetPos(offsetX + 375, offsetY + 209);
        cargaDinamica->SetPos(offsetX + 326, offsetY + 254);
        if (sonidos) sonidos->SetPos(offsetX + 274, offsetY + 331);
        if (tooltips) tooltips->SetPos(offsetX + 274, offsetY + 373);
    } else {
        // Outside the main menu the two switches sit 68 further right and 142 and 144 higher.
        if (sonidos) sonidos->SetPos(offsetX + 342, offsetY + 189);
        if (tooltips) tooltips->SetPos(offsetX + 342, offsetY + 229);
    }
}

void PantallaOpcionesJuego::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    if (!IsMenuPrincipal() || !g_GestorAplicacion || !Fuente12Color) return;
    const int32_t resultado = g_GestorAplicacion->Calibracion().resultado;
    // Results 1-3 map to difficulty texts 0-2; with any other value there is no result to show.
    if (resultado < 1 || resultado > 3) return;
    const char* texto = g_TablaCadenas ? g_TablaCadenas->GetCadena(GetIdTextoDificultad(resultado - 1)) : nullptr;
    if (!texto) return;
    // Centres the text on x 443: a width of 60 starts it at 413.
    const int32_t x = offsetX + 443 - Fuente12Color->GetAnchoTexto(texto) / 2;
    area.DrawTexto(*Fuente12Color, x, offsetY + 133, uint16_t(kColorMenuResaltado), texto, DIBUJO_NORMAL);
}

void PantallaOpcionesJuego::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija) return;
    if (codigo == NOTIF_BOTON_ACTIVADO && hija == botonPrueba) {
        // The owner needs no null check, because botonPrueba is created only when there is one.
        // The owner is marked and its music stopped before the test is requested.
        dueno->MarcaVueltaOpciones();
        dueno->ParaMusica();
        if (g_GestorAplicacion) g_GestorAplicacion->PideCalibracion();
        return;
    }
    // This test has to come before the cast: only a slider move guarantees here that the child is
    // a V_Deslizador.
    if (codigo != NOTIF_SLIDER_H_MUEVE || !g_Opciones) return;
    const int32_t v = static_cast<V_Deslizador*>(hija)->valor;
    if (hija == tooltips) {
        g_Opciones->tooltip = v <= 0;
        // The tooltip change is only marked as modified, while the scenario switch below calls
        // Save at once.
        g_Opciones->SetModificado();
    } else if (hija == sonidos) {
        g_Opciones->SetFlagMision(v <= 0);
        // Turned on while a mission runs: the game screen makes its sound painter.
        if (v <= 0 && g_SupraInterfaz && g_SupraInterfaz->IsInicializado()) g_SupraInterfaz->CreaPintorSonidos();
    } else if (hija == cargaDinamica) {
        g_Opciones->cargaDinamicaEscenarios3D = v != 0 ? 1 : 0;
        g_Opciones->Save();
    } else if (hija == calidad) {
        g_Opciones->SetCalidad(v);
        // A running mission's interface takes the new preset.
        if (g_SupraInterfaz && g_SupraInterfaz->IsInicializado() && g_SupraInterfaz->gestorInterfaz)
            g_SupraInterfaz->gestorInterfaz->calidadNueva = 1;
    }
}

bool PantallaOpcionesJuego::OnKey(int32_t contexto, const EventoInput& e) {
    // Escape counts only without modifiers; other keys go on to the base.
    if (e.tipo == EVT_TECLA_ABAJO && e.modificadores == 0 && e.a == 27) {
        VuelveAOpciones(*this);
        return true;
    }
    return PantallaMenu::OnKey(contexto, e);
}

void PantallaOpcionesJuego::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        VuelveAOpciones(*this);
        // Stops here so that the event is not also handled by the window after the change of
        // screen has been asked for.
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}
