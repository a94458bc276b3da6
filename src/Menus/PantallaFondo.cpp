// The decorations screen.
#include "Menus/PantallaFondo.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Menus/ListaMisiones.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/TextoSinCaso.h"

// Shows one slot for each main campaign mission, lit when the session's player has earned its
// bonus at the current difficulty. Abre loads the graphics and has LeeDecoraciones fill textos and
// encendidos; Draw and the mouse code only read them afterwards, through the same index as
// kHuecos. In that table the first pair of numbers places the lit image and the second pair the
// hover box. Enter, Escape, a click or one of the handled controller codes returns to the campaign
// screen through VuelveCampana.
const PantallaFondo::Hueco PantallaFondo::kHuecos[kNumHuecos] = {
    {47, 74, 47, 144},  {161, 74, 161, 144},  {275, 74, 275, 144},  {389, 74, 389, 144},  {503, 74, 503, 144},
    {47, 267, 47, 338}, {161, 267, 161, 338}, {275, 267, 275, 338}, {389, 267, 389, 338}, {503, 267, 503, 338},
};

void PantallaFondo::Abre() {
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    CargaLibreria(kLibreria, kFondo);
    imagenEncendida = BuscaGrafico(kImagenEncendida);
    LeeDecoraciones();
}

void PantallaFondo::Cierra() {
    imagenEncendida = nullptr;
    if (gestor) gestor->SetTooltip(nullptr, this);
}

void PantallaFondo::LeeDecoraciones() {
    const ListaMisiones* campana = GetListaCampana();
    const Perfil* p = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    if (!campana || !p) return;
    const int32_t d = Perfiles::GetDificultadActual();
    int hueco = 0;
    // hueco advances only for main missions, so the slots fill without gaps: main missions at 0, 2
    // and 5 take slots 0, 1 and 2.
    for (int i = 0; i < campana->GetNumMisiones() && hueco < kNumHuecos; i++) {
        const EntradaMision* e = campana->GetMision(i);
        if (!e || e->tipo != kMisionPrincipal) continue;
        textos[hueco] = e->titulo;
        // The bonus is looked up under the mission FindDependiente gives for this one, except for
        // RY, which holds its own. A missing mission or record leaves the slot unlit.
        const EntradaMision* conBonus =
            IgualTextoSinCaso(e->mis.c_str(), "RY") ? e : campana->GetMision(campana->FindDependiente(i));
        const RegistroMision* r = conBonus ? p->FindMision(conBonus->mis.c_str(), conBonus->dir.c_str()) : nullptr;
        encendidos[hueco] = r && d >= 0 && d < kNumDificultades && r->bonus[d] > 0;
        hueco++;
    }
}

// The boxes are half open and do not touch: x 134 still belongs to the first column (47 + 88 =
// 135), while 135 to 160 lie between columns and give -1.
int PantallaFondo::HuecoEn(int32_t x, int32_t y) {
    for (int i = 0; i < kNumHuecos; i++) {
        const Hueco& h = kHuecos[i];
        if (x >= h.xHover && x < h.xHover + kAnchoHover && y >= h.yHover && y < h.yHover + kAltoHover) return i;
    }
    return -1;
}

void PantallaFondo::Draw(GEAreaDibujo& area) {
    if (imagenEncendida)
        for (int i = 0; i < kNumHuecos; i++)
            if (encendidos[i]) area.DrawBitmap(kHuecos[i].xImagen, kHuecos[i].yImagen, imagenEncendida);
    V_Ventana::Draw(area);
}

void PantallaFondo::VuelveCampana() {
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaCampana);
}

bool PantallaFondo::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || (e.a != 13 && e.a != 27)) return false;
    VuelveCampana();
    return true;
}

void PantallaFondo::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_RATON_MOVIDO) {
        const int h = HuecoEn(e.a, e.b);
        if (gestor) gestor->SetTooltip(h >= 0 ? textos[h] : nullptr, this);
        V_Ventana::OnMouse(contexto, e);
    } else if (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_DCHO_ABAJO) {
        VuelveCampana();
    }
}

void PantallaFondo::Notifica(int32_t contexto, const EventoInput& e) {
    if (e.tipo != EVT_USUARIO_PULSA) {
        V_Ventana::Notifica(contexto, e);
        return;
    }
    switch (e.a) {
        case 1:
        case 4:
        case 5:
        case 6:
        case 7: VuelveCampana(); break;
        default: break;
    }
}
