// The open developer dialogs.
#include "Desarrollo/ListaDialogos.h"

#include "Desarrollo/InformeDesarrollo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Desarrollo/LineasTemporizadas.h"
#include "Desarrollo/ObjetoWin.h"
#include "Plataforma/VentanaDesarrollo.h"

#include <algorithm>
#include <cctype>

// Keeps the developer windows that are open and those that have closed, and owns them: objects
// enter through Anade, are queued by PorBorrar and are deleted by the next Update or by
// DestroyAll. Update works in a fixed order: deletions, Actualiza, drawing, then the messages
// gathered while drawing. The counter recorriendo_ is above zero while Update walks the lists, and
// both entry methods then do nothing. The CONTROL test lines and the report look at the same open
// list.
ListaDialogos* g_ListaDialogos = nullptr;

namespace {

// The casts matter because tolower is undefined for negative char values, which letters outside
// ASCII can give.
bool MismoNombre(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // The loop stops at the end of the shorter name, so both must be at their terminator: "Mapa"
    // against "mapas" compares 0 with 's' and fails.
    return *a == *b;
}

} // namespace

ListaDialogos::~ListaDialogos() { DestroyAll(); }

// Forgets the pointers without deleting the objects, unlike DestroyAll.
void ListaDialogos::Init() {
    abiertos_.clear();
    porBorrar_.clear();
}

void ListaDialogos::Anade(ObjetoWin* o) {
    // A walk holds the lists: nothing joins them meanwhile.
    if (o && recorriendo_ == 0) abiertos_.push_back(o);
}

void ListaDialogos::PorBorrar(ObjetoWin* o) {
    // Refusing a second entry keeps Update from deleting the same object twice. During a walk the
    // request is ignored, since push_back could invalidate the iterators of the running loop.
    if (o && recorriendo_ == 0 && !IsPorBorrar(o)) porBorrar_.push_back(o);
}

bool ListaDialogos::IsPorBorrar(const ObjetoWin* o) const {
    return std::find(porBorrar_.begin(), porBorrar_.end(), o) != porBorrar_.end();
}

ObjetoWin* ListaDialogos::FindPorNombre(const char* nombre) const {
    ObjetoWin* r = nullptr;
    if (!nombre) return r;
    for (ObjetoWin* o : abiertos_)
        if (MismoNombre(o->nombre, nombre)) r = o;
    return r;
}

bool ListaDialogos::FiltraMensaje(const MensajeVentana& m) {
    if (abiertos_.empty() && porBorrar_.empty()) return false;
    // Every handle is gathered first, so that no list is held while a dialog takes the message.
    std::vector<HVentana> handles;
    handles.reserve(abiertos_.size() + porBorrar_.size());
    // Closed objects still take messages until Update deletes them. One that is in both lists
    // gives its handle twice, but the return at the first match sends the message once.
    for (const ObjetoWin* o : porBorrar_) handles.push_back(o->hwnd);
    for (const ObjetoWin* o : abiertos_) handles.push_back(o->hwnd);
    for (HVentana h : handles)
        if (h != 0 && m.ventana == h && ExisteVentanaWin(h)) {
            EnviaMensajeWin(h, m.mensaje, m.wParam, m.lParam);
            return true;
        }
    return false;
}

void ListaDialogos::Update() {
    recorriendo_++;
    for (ObjetoWin* o : porBorrar_) {
        // Taken out of abiertos_ before the delete, or the loops below would call a freed object.
        auto it = std::find(abiertos_.begin(), abiertos_.end(), o);
        if (it != abiertos_.end()) abiertos_.erase(it);
        delete o;
    }
    porBorrar_.clear();
    for (size_t i = 0; i < abiertos_.size(); i++)
        if (abiertos_[i]->creado) abiertos_[i]->Actualiza();
    recorriendo_--;

    // Without a frame there is nothing to draw or send; the matching end call is made only after a
    // successful start.
    if (!PlataformaEmpiezaFrameDesarrollo()) return;
    std::vector<MensajeVentana> mensajes;
    recorriendo_++;
    // Objects that are not a DialogoWin had their Actualiza above but are not drawn.
    for (ObjetoWin* o : abiertos_)
        if (auto* d = dynamic_cast<DialogoWin*>(o); d && d->creado && !IsPorBorrar(d)) d->Dibuja(mensajes);
    recorriendo_--;
    PlataformaTerminaFrameDesarrollo();
    // The controls' messages once the frame is drawn: a dialog they close or open changes the lists.
    for (const MensajeVentana& m : mensajes) EnviaMensajeWin(m.ventana, m.mensaje, m.wParam, m.lParam);
}

void ListaDialogos::DestroyAll() {
    std::vector<ObjetoWin*> todos;
    // Swapped out first, so that destructors calling Anade or PorBorrar change the emptied members
    // and not the vector being walked. The walk counter is not raised here, so such additions do
    // land in abiertos_ for the loop below.
    todos.swap(abiertos_);
    porBorrar_.clear();
    for (ObjetoWin* o : todos) delete o;
    // Deleting a dialog can close another; what joined meanwhile goes too.
    while (!abiertos_.empty()) {
        todos.clear();
        todos.swap(abiertos_);
        porBorrar_.clear();
        for (ObjetoWin* o : todos) delete o;
    }
    porBorrar_.clear();
    PlataformaCierraDesarrollo();
}

void ListaDialogos::MuestraDialogo(const char* nombre) {
    // The cast gives null both for an unknown name and for a window that is not a dialog; nothing
    // happens then.
    if (auto* d = dynamic_cast<DialogoWin*>(FindPorNombre(nombre))) d->Muestra(true);
}

bool ListaDialogos::ValidaLineaControl(const std::vector<std::string>& palabras, std::string& motivo) {
    int32_t id = 0;
    if (palabras.size() != 3 || palabras[0] != "CONTROL") {
        motivo = "expected CONTROL NAME ID";
        return false;
    }
    // The name must be shorter than the nombre field, which leaves a byte for the terminator.
    if (palabras[1].empty() || palabras[1].size() >= sizeof(ObjetoWin::nombre)) {
        motivo = "bad dialog name " + palabras[1];
        return false;
    }
    if (!LeeNumeroLinea(palabras[2], id)) {
        motivo = "bad control id " + palabras[2];
        return false;
    }
    return true;
}

bool ListaDialogos::EjecutaLineaControl(const std::vector<std::string>& palabras, std::string& motivo) {
    if (!ValidaLineaControl(palabras, motivo)) return false;
    int32_t id = 0;
    // The same word was parsed by the check above, so the result needs no second test.
    LeeNumeroLinea(palabras[2], id);
    auto* d = dynamic_cast<DialogoWin*>(FindPorNombre(palabras[1].c_str()));
    if (!d || !d->creado || IsPorBorrar(d)) {
        motivo = "no open dialog " + palabras[1];
        return false;
    }
    if (!d->Pulsa(id)) {
        motivo = "dialog " + palabras[1] + " has no control " + palabras[2];
        return false;
    }
    return true;
}

void ListaDialogos::Informe(InformeDesarrollo& informe) const {
    for (const ObjetoWin* o : abiertos_) {
        const auto* d = dynamic_cast<const DialogoWin*>(o);
        if (!d || !d->creado || IsPorBorrar(d)) continue;
        informe.Linea(std::string("DIALOGO ") + d->nombre);
        for (const DialogoWin::EstadoControl& c : d->GetControles())
            if (c.def.tipo == TipoControl::Lista || c.def.tipo == TipoControl::ListaMultiple)
                for (const DialogoWin::Fila& f : c.filas)
                    informe.Linea(std::string("FILA ") + d->nombre + " " + f.texto);
    }
    // The overlays of the main viewer and of the game screen, in the order they were added.
    if (!g_SupraInterfaz) return;
    GestorVisores* g = g_SupraInterfaz->GetGestorVisores();
    // Without a main viewer only the V lines are left out; the S lines below still follow.
    if (Visor* v = g ? g->GetVisorPrincipal() : nullptr)
        for (IteradorLista<ElementoOverlay> it(v->overlays); !it.IsFin(); it.Next())
            informe.Linea("OVERLAY V " + std::to_string(it.Get().id));
    for (IteradorLista<ElementoOverlay> it(g_SupraInterfaz->overlays); !it.IsFin(); it.Next())
        informe.Linea("OVERLAY S " + std::to_string(it.Get().id));
}
