// The network in-game menu screen.
#include "Menus/PantallaInGameRed.h"

#include "Main/EstadoMenuJuegoRed.h"
#include "Main/GestorAplicacion.h"
#include "Ventanas/V_BotonGrafico.h"

#include <new>

const PantallaInGameRed::Boton PantallaInGameRed::kBotones[NUM_BOTONES] = {
    {"exit", 173, 99}, {"ql", 173, 140}, {"qs", 173, 179}, {"restart", 173, 219}, {"options", 173, 379},
};

void PantallaInGameRed::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    for (V_BotonGrafico*& b : botones) b = nullptr;
}

int PantallaInGameRed::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                            const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) {
        Free();
        return error;
    }
    for (V_BotonGrafico*& b : botones) {
        b = new (std::nothrow) V_BotonGrafico;
        if (!b) return 1;
        b->Init(false, false);
        AddHija(b);
        AddNavegable(b);
    }
    return 0;
}

void PantallaInGameRed::Abre() {
    CargaLibreria(kLibreria, kFondo);
    for (int i = 0; i < NUM_BOTONES; ++i)
        if (botones[i]) botones[i]->SetGrafico(BuscaGrafico(kBotones[i].imagen));
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    EnfocaActual();
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(true);
}

void PantallaInGameRed::Cierra() {
    for (V_BotonGrafico* b : botones)
        if (b) b->SetGrafico(nullptr);
    SetEnfocada(nullptr);
}

void PantallaInGameRed::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    for (int i = 0; i < NUM_BOTONES; ++i)
        if (botones[i]) botones[i]->SetPos(offsetX + kBotones[i].x, offsetY + kBotones[i].y);
}

void PantallaInGameRed::VuelveJuego() {
    if (dueno && tipoDueno == DUENO_MENU_JUEGO_RED) static_cast<EstadoMenuJuegoRed*>(dueno)->CierraYVuelve();
}

void PantallaInGameRed::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija || codigo != NOTIF_BOTON_ACTIVADO) return;
    for (int i = 0; i < NUM_BOTONES; ++i) {
        if (botones[i] == hija) {
            Accion(i);
            return;
        }
    }
}

void PantallaInGameRed::Accion(int32_t boton) {
    if (!dueno || tipoDueno != DUENO_MENU_JUEGO_RED) return;
    auto* estado = static_cast<EstadoMenuJuegoRed*>(dueno);
    switch (boton) {
        case BOTON_SALIR: estado->CierraHerramientas(); break;
        case BOTON_CARGA_RAPIDA: estado->CargaRapidaRed(); break;
        case BOTON_GRABA_RAPIDA: estado->GrabaRapida(); break;
        case BOTON_REINICIAR: estado->CierraYMenu(); break;
        case BOTON_OPCIONES: MuestraPantalla(estado->pantallaOpciones); break;
        default: break;
    }
}

bool PantallaInGameRed::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: ActivaFoco(); return true;
        case 27: VuelveJuego(); return true;
        case 38:
        case 40: Navega(e.a); return true;
        default: return false;
    }
}

void PantallaInGameRed::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        VuelveJuego();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}
