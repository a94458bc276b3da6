// The difficulty screen.
#include "Menus/PantallaDificultad.h"

#include "Main/EstadoMenuPrincipal.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Ventanas/V_BotonGrafico.h"

#include <new>

const PantallaDificultad::Boton PantallaDificultad::kBotones[kNumBotones] = {
    {"easy", 177, 113},
    {"normal", 177, 187},
    {"hard", 177, 265},
};

void PantallaDificultad::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    for (V_BotonGrafico*& b : botones) b = nullptr;
}

int PantallaDificultad::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                             const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    for (V_BotonGrafico*& b : botones) {
        b = new (std::nothrow) V_BotonGrafico;
        if (!b) return 1;
        b->Init(false, false);
        AddHija(b);
        AddNavegable(b);
    }
    return 0;
}

void PantallaDificultad::Abre() {
    CargaLibreria(kLibreria, kFondo);
    for (int i = 0; i < kNumBotones; ++i)
        if (botones[i]) botones[i]->SetGrafico(BuscaGrafico(kBotones[i].imagen));
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    EnfocaActual();
}

void PantallaDificultad::Cierra() {
    for (V_BotonGrafico* b : botones)
        if (b) b->SetGrafico(nullptr);
    SetEnfocada(nullptr);
}

void PantallaDificultad::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    for (int i = 0; i < kNumBotones; ++i)
        if (botones[i]) botones[i]->SetPos(offsetX + kBotones[i].x, offsetY + kBotones[i].y);
}

void PantallaDificultad::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija || codigo != NOTIF_BOTON_ACTIVADO) return;
    for (int d = 0; d < kNumBotones; ++d) {
        if (botones[d] != hija) continue;
        if (g_Perfiles && g_SesionJuego) g_Perfiles->SetDificultadPerfil(g_SesionJuego->idPerfil, unsigned(d));
        AplicaDificultadPerfil();
        if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
            static_cast<EstadoMenuPrincipal*>(dueno)->LanzaMisionMenu(false);
        return;
    }
}

void PantallaDificultad::VuelveCampana() {
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaCampana);
}

bool PantallaDificultad::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: ActivaFoco(); return true;
        case 27: VuelveCampana(); return true;
        case 38:
        case 40: Navega(e.a); return true;
        default: return false;
    }
}

void PantallaDificultad::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        VuelveCampana();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}

void PantallaDificultad::Notifica(int32_t contexto, const EventoInput& e) {
    if (e.tipo != EVT_USUARIO_PULSA) {
        V_Ventana::Notifica(contexto, e);
        return;
    }
    switch (e.a) {
        case 0: VuelveCampana(); break;
        case 1: ActivaFoco(); break;
        case 4: Navega(38); break;
        case 5: Navega(40); break;
        default: break;
    }
}
