// A control of the items panel: the common initialisation, availability and clicks.
#include "Pantalla/Interfaz/ControlTerminal.h"

#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/Interfaz/TextosInterfaz.h"
#include "Pantalla/Interfaz/VentanaTerminal.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Sonido/MapeadorInput.h"
#include "utils/NodoMsb.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <cstring>

// Builds a control from its entry and carries its availability, display and clicks. Init reads the
// common fields, lets the kind add its own through InitTipo, makes the window and only then sets
// the starting availability. SetActivo and SetDisponible tell the container of a change but leave
// the window alone; Refresca turns the two flags and the container's answer into Muestra or
// Oculta. Clicks go to the terminal first and then to the container.
ControlTerminal::ControlTerminal() = default;

ControlTerminal::~ControlTerminal() = default;

void ControlTerminal::Libera() {
    inicializado = 0;
    mostrado = 0;
    // Deleting the window takes it out of the root first.
    ventana.reset();
}

void ControlTerminal::Muestra() {
    mostrado = ventana ? 1 : 0;
    V_Ventana* raiz = terminal ? terminal->raizVentanas : nullptr;
    // The window leaves any former parent before it joins the root, so it is not listed under two.
    // When it is already there nothing moves, and Refresca can call this repeatedly.
    if (ventana && raiz && ventana->padre != raiz) {
        if (ventana->padre) ventana->padre->RemoveHija(ventana.get());
        raiz->AddHija(ventana.get());
    }
}

void ControlTerminal::Oculta() {
    mostrado = 0;
    if (ventana && ventana->padre) ventana->padre->RemoveHija(ventana.get());
}

std::unique_ptr<VentanaTerminal> ControlTerminal::CreaVentana() { return std::make_unique<VentanaTerminal>(); }

// Libera goes first, so a repeated Init starts without the former window. An entry without a known
// element id, a kind that refuses it or a window that cannot be made gives 1.
int ControlTerminal::Init(Terminal* t, int32_t p, const NodoMsb* attr, ControlTerminal* cont) {
    Libera();
    pagina = p;
    terminal = t;
    contenedor = cont;
    atributos = attr;
    idElemento = 0;
    grupo = 0;
    // Cleared directly, so the container hears nothing at this point; SetDisponible below then
    // sees a true start value as a change.
    disponible = activo = gris = 0;
    accion = kSinAccion;
    tooltip = kSinTooltip;
    bmps[0] = 0;
    if (!attr) return 1;
    char texto[256];
    attr->GetCadenaTag("ELEM", texto, sizeof texto, "");
    idElemento = GetIdElemento(texto);
    if (idElemento == 0) return 1;
    attr->GetCadenaTag("GRUPO", texto, sizeof texto, "");
    grupo = GetIdGrupo(texto);
    const bool empieza = attr->GetBoolTag("EMPIEZADISPONIBLE", false);
    attr->GetCadenaTag("HTIP", texto, sizeof texto, "");
    if (texto[0]) tooltip = EmpaquetaIdTexto(texto);
    attr->GetCadenaTag("JVKEY", texto, sizeof texto, "");
    if (texto[0]) accion = FindAccionInput(texto);
    attr->GetCadenaTag("BMPS", bmps, sizeof bmps, "");
    int r = InitTipo(attr);
    if (r == 0 && TieneVentana()) {
        ventana = CreaVentana();
        if (!ventana || ventana->InitVentana(this, VentanaDeLayout() ? GetLayoutNodo() : attr) != 0) r = 1;
    }
    // GetLayoutNodo returns null from here on, so the window can ask for its layout only while
    // Init runs.
    atributos = nullptr;
    if (r != 0) {
        ventana.reset();
        return 1;
    }
    // This comes after the window exists, because the container may react at once. Starting
    // unavailable is no change and tells it nothing.
    SetDisponible(empieza);
    inicializado = 1;
    return 0;
}

const NodoMsb* ControlTerminal::GetLayoutNodo() const {
    if (!atributos) return nullptr;
    char nombre[64];
    atributos->GetCadenaTag("LAYOUT", nombre, sizeof nombre, "");
    const NodoMsb* l = nombre[0] && terminal ? terminal->GetLayout(nombre) : nullptr;
    // An unknown layout name falls back to the entry's own record, so a window is still placed.
    return l ? l : atributos;
}

const InfoBoton* ControlTerminal::GetInfoBoton() const {
    return terminal && bmps[0] ? terminal->FindInfoBoton(bmps) : nullptr;
}

void ControlTerminal::SetActivo(bool v) {
    if (activo == uint8_t(v)) return;
    activo = uint8_t(v);
    if (contenedor) contenedor->HijoCambiaActivo(this);
}

void ControlTerminal::SetDisponible(bool v) {
    // Setting the same value again must stay silent: the container of the faces goes back to its
    // first face on every notice.
    if (disponible == uint8_t(v)) return;
    disponible = uint8_t(v);
    if (contenedor) contenedor->HijoCambiaDisponible(this);
}

void ControlTerminal::Refresca() {
    if (disponible && activo && (!contenedor || contenedor->IsHijoVisible(this)))
        Muestra();
    else
        Oculta();
}

void ControlTerminal::GetPos(int32_t& x, int32_t& y) const {
    x = ventana ? ventana->rect.x : -1;
    y = ventana ? ventana->rect.y : -1;
}

void ControlTerminal::SetPos(int32_t x, int32_t y) {
    if (!ventana) return;
    ventana->rect.x = x;
    ventana->rect.y = y;
}

void ControlTerminal::AddOrigen(int32_t ancho, int32_t alto) {
    if (ventana) ventana->DesplazaAnclaje(ancho, alto, 1);
}

void ControlTerminal::QuitaOrigen(int32_t ancho, int32_t alto) {
    if (ventana) ventana->DesplazaAnclaje(ancho, alto, -1);
}

void ControlTerminal::AplicaEstado(const ElementoPanel& e) {
    // A record for another element is ignored, so the caller may offer the same one to several
    // controls.
    if (e.idElemento == idElemento) SetDisponible(e.disponible != 0);
}

void ControlTerminal::Pulsa() {
    if (terminal) terminal->NotificaPulsado(pagina, idElemento);
    if (contenedor) contenedor->HijoPulsado(this);
}

void ControlTerminal::PulsaDerecho() {
    if (terminal) terminal->NotificaPulsadoDerecho(pagina, idElemento);
    if (contenedor) contenedor->HijoPulsadoDerecho(this);
}

// The owner's replacement first, then the string-table text and the keys of the action.
const char* TooltipControl(const Terminal* t, int32_t pagina, int32_t id, int32_t texto, int32_t accion, char* buffer,
                           int32_t tamano) {
    if (texto == ControlTerminal::kSinTooltip) return nullptr;
    static TablaCadenas vacia;
    // The empty table gives GetCadena an object to work on before the string table is loaded.
    const TablaCadenas& tabla = g_TablaCadenas ? *g_TablaCadenas : vacia;
    const char* cadena = tabla.GetCadena(uint32_t(texto));
    if (t && t->GetTooltipDueno(pagina, id, cadena, accion, buffer, tamano)) return buffer;
    char teclas[256] = {};
    ServiciosPantalla* s = GetServiciosPantalla();
    MapeadorInput* m = s ? s->GetMapeador() : nullptr;
    if (m && accion != ControlTerminal::kSinAccion) m->GetTextoAccion(accion, teclas, int(sizeof teclas), true);
    // The text is cut to the buffer's size. Without an action or a key mapper the keys part is
    // empty.
    std::snprintf(buffer, size_t(tamano), "%s %s", cadena, teclas);
    return buffer;
}

const char* ControlTerminal::GetTooltip() {
    static char buffer[1024];
    return TooltipControl(terminal, pagina, idElemento, tooltip, accion, buffer, int32_t(sizeof buffer));
}
