// The window layer of the developer dialogs.
#include "Desarrollo/ObjetoWin.h"

#include "Desarrollo/ListaDialogos.h"
#include "Plataforma/VentanaDesarrollo.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>

namespace {

// One live handle's entry. The object pointer is null until the create message binds it, and a
// dialog's goes back to null when it ends while the handle stays registered.
struct VentanaRegistrada {
    ProcVentanaWin proc = nullptr;
    ObjetoWin* objeto = nullptr; // bound by the procedure at WM_CREATE / WM_INITDIALOG
};

std::map<HVentana, VentanaRegistrada>& Ventanas() {
    static std::map<HVentana, VentanaRegistrada> v;
    return v;
}

// Handles are handed out by counting up, so a handle kept after its window is destroyed is not
// soon given to another window.
HVentana g_siguienteHandleWin = 0x4B000001u;
// Counts VentanaWin objects from Create to DestroyWindow, not open handles: a window closed by
// WM_CLOSE or Cierra still counts. Dialogs are not counted.
int g_ventanasVivas = 0;
bool g_claseRegistrada = false;

HVentana CreaVentanaWin(ProcVentanaWin proc) {
    const HVentana h = g_siguienteHandleWin++;
    Ventanas()[h].proc = proc;
    return h;
}

void DestruyeVentanaWin(HVentana h) { Ventanas().erase(h); }

ObjetoWin* ObjetoDe(HVentana h) {
    auto it = Ventanas().find(h);
    return it == Ventanas().end() ? nullptr : it->second.objeto;
}

// A null object unbinds the window: the handle still exists, but the static procedures find no
// object and answer 0.
void AtaObjeto(HVentana h, ObjetoWin* o) {
    auto it = Ventanas().find(h);
    if (it != Ventanas().end()) it->second.objeto = o;
}

// The loop stops at the first terminator, and the last comparison holds only if both strings end
// there: "Lista" against "lis" compares 't' with the terminator and fails. The unsigned char casts
// matter because tolower is undefined for negative values.
bool IgualSinCaso(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// An empty prefix matches every text.
bool EmpiezaSinCaso(const std::string& texto, const char* prefijo) {
    const size_t n = std::strlen(prefijo);
    if (texto.size() < n) return false;
    for (size_t i = 0; i < n; i++)
        if (std::tolower(static_cast<unsigned char>(texto[i])) != std::tolower(static_cast<unsigned char>(prefijo[i])))
            return false;
    return true;
}

// Returns the number of characters copied, without the terminator: "ABCDE" into a buffer of 4
// gives "ABC" and 3. A size of 0 must leave early, since size - 1 would wrap to a huge value.
int CopiaCortada(const std::string& t, char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    const size_t n = std::min(t.size(), size - 1);
    std::memcpy(buffer, t.data(), n);
    buffer[n] = '\0';
    return int(n);
}

// A deque: registering a template keeps the open dialogs' templates where they are.
std::deque<PlantillaDialogo>& Plantillas() {
    static std::deque<PlantillaDialogo> p;
    return p;
}

bool IsLista(TipoControl t) { return t == TipoControl::Lista || t == TipoControl::ListaMultiple; }

} // namespace

int64_t EnviaMensajeWin(HVentana ventana, uint32_t mensaje, uint64_t wParam, int64_t lParam) {
    auto it = Ventanas().find(ventana);
    if (ventana == 0 || it == Ventanas().end() || !it->second.proc) return 0;
    // The procedure may erase its own entry, as WM_CLOSE does, so the entry must not be read after
    // this call.
    return it->second.proc(ventana, mensaje, wParam, lParam);
}

bool ExisteVentanaWin(HVentana ventana) { return ventana != 0 && Ventanas().count(ventana) != 0; }

// ObjetoWin

ObjetoWin::ObjetoWin() { SetNombre("DESCONOCIDO"); }

void ObjetoWin::SetNombre(const char* n) {
    std::strncpy(nombre, n ? n : "", sizeof nombre);
    nombre[sizeof nombre - 1] = '\0';
}

// VentanaWin

void VentanaWin::RegistraClaseVentana() { g_claseRegistrada = true; }
void VentanaWin::DesregistraClaseVentana() { g_claseRegistrada = false; }
bool VentanaWin::IsClaseRegistrada() { return g_claseRegistrada; }
int VentanaWin::GetVentanasVivas() { return g_ventanasVivas; }

VentanaWin::~VentanaWin() { DestroyWindow(); }

// Routes a handle's messages to its object. WM_CREATE carries the object in lParam and binds it
// first, so that same message already reaches WindowProc. The casts rely on ObjetoWin being the
// first and only base, which keeps the address the same.
int64_t VentanaWin::WndProcVentana(HVentana v, uint32_t mensaje, uint64_t wParam, int64_t lParam) {
    if (mensaje == WM_CREATE) AtaObjeto(v, reinterpret_cast<ObjetoWin*>(lParam));
    auto* o = static_cast<VentanaWin*>(ObjetoDe(v));
    if (o && o->creado) return o->WindowProc(mensaje, wParam, lParam);
    return 0;
}

int64_t VentanaWin::WindowProc(uint32_t mensaje, uint64_t wParam, int64_t lParam) {
    switch (mensaje) {
        // The -1 tells Create that OnCreate refused, and Create then undoes its work.
        case WM_CREATE: return OnCreate(lParam) ? 0 : -1;
        case WM_PAINT: OnPaint(0); return 0;
        case WM_CLOSE:
            // OnClose can veto the close. After it agrees, the object is unbound before OnDestroy,
            // so messages sent from that hook no longer come back here. The object stays created
            // and counted until DestroyWindow.
            if (OnClose()) {
                AtaObjeto(hwnd, nullptr);
                OnDestroy();
                DestruyeVentanaWin(hwnd);
                hwnd = 0;
                visible_ = false;
            }
            return 0;
        case WM_COMMAND: return OnCommand(PalabraAlta(wParam), wParam, lParam) ? 0 : 1;
        default: return 0;
    }
}

// Returns 0 on success and 1 when OnCreate refuses. A refusal takes back the handle, the created
// flag and the count, but not the entry in g_ListaDialogos.
int VentanaWin::Create() {
    // Must be set before WM_CREATE is sent, because WndProcVentana drops messages for an object
    // that is not created, and OnCreate would never run.
    creado = true;
    if (g_ListaDialogos) g_ListaDialogos->Anade(this);
    // The class is registered with the first counted window and unregistered when the count
    // returns to 0.
    if (g_ventanasVivas == 0) RegistraClaseVentana();
    g_ventanasVivas++;
    hwnd = CreaVentanaWin(&VentanaWin::WndProcVentana);
    if (EnviaMensajeWin(hwnd, WM_CREATE, 0, reinterpret_cast<intptr_t>(this)) == -1) {
        DestruyeVentanaWin(hwnd);
        hwnd = 0;
        creado = false;
        if (--g_ventanasVivas == 0) DesregistraClaseVentana();
        return 1;
    }
    visible_ = true;
    return 0;
}

// Closes without asking OnClose. Like WM_CLOSE it leaves the object created and counted, so
// DestroyWindow or the destructor must still follow.
bool VentanaWin::Cierra() {
    AtaObjeto(hwnd, nullptr);
    OnDestroy();
    // Read after OnDestroy, so a window that the hook itself destroyed is reported as false.
    const bool habia = ExisteVentanaWin(hwnd);
    DestruyeVentanaWin(hwnd);
    hwnd = 0;
    visible_ = false;
    return habia;
}

// Gives up the handle and the place in the live count without calling OnDestroy. The check on
// creado makes a second call harmless to the count, which matters because the destructor calls
// this too.
void VentanaWin::DestroyWindow() {
    if (!creado) return;
    if (hwnd) DestruyeVentanaWin(hwnd);
    if (--g_ventanasVivas == 0) DesregistraClaseVentana();
    hwnd = 0;
    creado = false;
    visible_ = false;
}

void VentanaWin::Show(int mostrar) {
    if (hwnd && creado) visible_ = mostrar != 0;
}

void VentanaWin::Invalidate() {
    // Painting is immediate: OnPaint has run by the time this returns.
    if (hwnd && creado) EnviaMensajeWin(hwnd, WM_PAINT, 0, 0);
}

// Templates

void RegistraPlantillaDialogo(const PlantillaDialogo& p) {
    for (PlantillaDialogo& q : Plantillas())
        if (IgualSinCaso(q.nombre, p.nombre)) {
            // Assigning in place keeps the address, so an open dialog's plantilla_ sees the new
            // contents while its controls keep the definitions copied at Create.
            q = p;
            return;
        }
    // The copy shares the name, title and caption pointers, so those strings must live as long as
    // the registered template.
    Plantillas().push_back(p);
}

const PlantillaDialogo* BuscaPlantillaDialogo(const char* nombre) {
    if (!nombre) return nullptr;
    for (const PlantillaDialogo& q : Plantillas())
        if (IgualSinCaso(q.nombre, nombre)) return &q;
    return nullptr;
}

// DialogoWin

DialogoWin::~DialogoWin() {
    if (!creado) return;
    if (hwnd) DestruyeVentanaWin(hwnd);
    hwnd = 0;
    creado = false;
}

// Apply runs only after Validate agrees; a false result keeps the dialog open.
bool DialogoWin::OnOk() {
    const bool ok = Validate();
    if (ok) Apply();
    return ok;
}

int64_t DialogoWin::DlgProcDialogo(HVentana v, uint32_t mensaje, uint64_t wParam, int64_t lParam) {
    if (mensaje == WM_INITDIALOG) AtaObjeto(v, reinterpret_cast<ObjetoWin*>(lParam));
    auto* o = static_cast<DialogoWin*>(ObjetoDe(v));
    return o ? o->DialogProc(mensaje, wParam, lParam) : 0;
}

// OK and Cancel are taken here and never reach OnCommand. Other commands go there, and messages
// without a case go to OnMessage.
int64_t DialogoWin::DialogProc(uint32_t mensaje, uint64_t wParam, int64_t lParam) {
    switch (mensaje) {
        case WM_PAINT: OnPaint(0); return 0;
        case WM_NOTIFY: {
            const auto* c = reinterpret_cast<const CabeceraNotificacion*>(lParam);
            if (!c) return 0;
            const int64_t r = OnNotify(c->ventana, c->id, c->codigo);
            // The whole header is offered to OnNotifyHdr only when OnNotify returned 0, that is,
            // did not handle it.
            return r ? r : OnNotifyHdr(*c);
        }
        case WM_GETDLGCODE: return 4;
        case WM_KEYDOWN:
        case WM_CHAR:
        case WM_INITDIALOG: return 1;
        case WM_COMMAND:
            if (PalabraBaja(wParam) == IDOK) {
                if (OnOk()) Termina(0);
                return 1;
            }
            if (PalabraBaja(wParam) == IDCANCEL) {
                if (OnCancel()) Termina(0);
                return 1;
            }
            return OnCommand(PalabraAlta(wParam), wParam, lParam);
        default: return OnMessage(mensaje, wParam, lParam);
    }
}

// Builds the control states, makes the handle, sends WM_INITDIALOG, then places and shows the
// dialog. With a parent given, the position is left as it was.
int DialogoWin::Create(const char* nombrePlantilla, HVentana padre, int mostrar) {
    creado = true;
    if (g_ListaDialogos) g_ListaDialogos->Anade(this);
    plantilla_ = BuscaPlantillaDialogo(nombrePlantilla);
    if (!plantilla_) {
        creado = false;
        return 1;
    }
    controles_.clear();
    for (const ControlDialogo& c : plantilla_->controles) {
        EstadoControl e;
        e.def = c;
        // Lists and combos ignore the caption: a list shows rows, and a combo's text follows its
        // selection.
        if (!IsLista(c.tipo) && c.tipo != TipoControl::Combo) e.texto = c.texto ? c.texto : "";
        controles_.push_back(std::move(e));
    }
    ancho_ = plantilla_->w;
    alto_ = plantilla_->h;
    hwnd = CreaVentanaWin(&DialogoWin::DlgProcDialogo);
    // Sent once the controls and the handle exist, since SendItem needs both; a DialogProc
    // override can therefore fill its lists here. The answer is not used.
    EnviaMensajeWin(hwnd, WM_INITDIALOG, 0, reinterpret_cast<intptr_t>(this));
    if (!padre) {
        // Centred on the developer window; without one, on an 800 x 600 desktop.
        int w = 800, h = 600;
        if (PlataformaIsDesarrolloAbierta() || PlataformaAbreDesarrollo(w, h)) PlataformaTamanoDesarrollo(w, h);
        // A 300 x 200 dialog on 800 x 600 lands at (250, 200). One larger than the desktop starts
        // at 0, not at a negative place.
        x_ = std::max(0, (w - plantilla_->w) / 2);
        y_ = std::max(0, (h - plantilla_->h) / 2);
    }
    visible_ = mostrar != 0;
    alFrente_ = visible_;
    return 0;
}

// Removes the window at once, without OnDestroy, and tells whether the dialog was created. The
// control states remain.
bool DialogoWin::DestroyWindow() {
    const bool estaba = creado;
    if (creado && hwnd) DestruyeVentanaWin(hwnd);
    if (creado) hwnd = 0;
    creado = false;
    visible_ = false;
    return estaba;
}

// Ends the dialog but leaves its handle registered and creado set. The object is unbound first, so
// messages from OnDestroy or later get 0, and is then handed to g_ListaDialogos through PorBorrar.
void DialogoWin::Termina(int /*resultado*/) {
    AtaObjeto(hwnd, nullptr);
    OnDestroy();
    visible_ = false;
    if (g_ListaDialogos) g_ListaDialogos->PorBorrar(this);
}

// Skips OnOk and OnCancel. The result tells whether the window existed before the call; Termina
// runs either way.
bool DialogoWin::Close(int resultado) {
    const bool habia = ExisteVentanaWin(hwnd);
    Termina(resultado);
    return habia;
}

// The first control with the id wins, so several IDC_STATIC controls resolve to the first. The
// pointer lasts only until controles_ grows or is refilled, as AnadeControl and Create do.
DialogoWin::EstadoControl* DialogoWin::Control(int32_t id) {
    for (EstadoControl& c : controles_)
        if (c.def.id == id) return &c;
    return nullptr;
}

const DialogoWin::EstadoControl* DialogoWin::Control(int32_t id) const {
    for (const EstadoControl& c : controles_)
        if (c.def.id == id) return &c;
    return nullptr;
}

int DialogoWin::GetItem(int32_t id) const {
    for (size_t i = 0; i < controles_.size(); i++)
        if (controles_[i].def.id == id) return int(i);
    return -1;
}

// Plays the part of the control's own procedure, working directly on its state. An unknown id, a
// missing window and an unknown message all give 0, which callers cannot tell from a real 0.
int64_t DialogoWin::SendItem(int32_t id, uint32_t mensaje, uint64_t wParam, int64_t lParam) {
    EstadoControl* c = Control(id);
    if (!c || !hwnd) return 0;
    std::vector<Fila>& f = c->filas;
    const int n = int(f.size());
    // The helpers pass an int index widened to 64 bits; this narrowing brings -1 back as -1.
    const int i = int(int64_t(wParam));
    const bool multiple = c->def.tipo == TipoControl::ListaMultiple;
    switch (mensaje) {
        case WM_SETREDRAW: c->redibuja = wParam != 0; return 0;
        case BM_GETCHECK: return c->check;
        case BM_SETCHECK: c->check = int(wParam); return 0;
        case LB_RESETCONTENT:
        case CB_RESETCONTENT:
            f.clear();
            c->cursel = -1;
            c->primera = 0;
            if (mensaje == CB_RESETCONTENT) c->texto.clear();
            return 0;
        case LB_GETCOUNT:
        case CB_GETCOUNT: return n;
        case LB_DELETESTRING:
        case CB_DELETESTRING:
            if (i < 0 || i >= n) return LB_ERR;
            f.erase(f.begin() + i);
            // The selection follows its row: with row 3 selected, deleting row 1 makes it 2, and
            // deleting row 3 leaves none.
            if (c->cursel == i)
                c->cursel = -1;
            else if (c->cursel > i)
                c->cursel--;
            // n is the count before the deletion, so n - 2 is the new last row. The outer max
            // keeps the range valid when the list becomes empty.
            c->primera = std::clamp(c->primera, 0, std::max(0, n - 2));
            return n - 1;
        case LB_GETCURSEL:
        case CB_GETCURSEL: return c->cursel;
        case LB_SETCURSEL:
        case CB_SETCURSEL:
            if (multiple) return LB_ERR;
            // An index out of range, such as -1, is the way to clear the selection, though it
            // still answers LB_ERR.
            if (i < 0 || i >= n) {
                c->cursel = -1;
                if (mensaje == CB_SETCURSEL) c->texto.clear();
                return LB_ERR;
            }
            c->cursel = i;
            if (mensaje == CB_SETCURSEL) c->texto = f[size_t(i)].texto;
            return i;
        case LB_GETSEL:
            if (i < 0 || i >= n) return LB_ERR;
            return multiple ? int64_t(f[size_t(i)].sel) : int64_t(c->cursel == i);
        case LB_SETSEL: {
            // wParam: select; lParam: the row, -1 for all.
            if (!multiple) return LB_ERR;
            const int fila = int(lParam);
            if (fila < -1 || fila >= n) return LB_ERR;
            for (int k = 0; k < n; k++)
                if (fila == -1 || k == fila) f[size_t(k)].sel = wParam != 0;
            // A single row becomes the current one even when it is being deselected; -1 leaves the
            // current row alone.
            if (fila >= 0) c->cursel = fila;
            return 0;
        }
        case TBM_GETPOS: return c->posicion;
        case TBM_GETRANGEMIN: return c->minimo;
        case TBM_GETRANGEMAX: return c->maximo;
        case TBM_SETRANGE:
            // lParam: the low word the minimum, the high word the maximum.
            c->minimo = PalabraBaja(uint64_t(lParam));
            // The maximum is never below the minimum, which std::clamp requires here and in
            // TBM_SETPOS. Words 10 and 5 give the range 10 to 10, and the position moves to 10.
            c->maximo = std::max(c->minimo, PalabraAlta(uint64_t(lParam)));
            c->posicion = std::clamp(c->posicion, c->minimo, c->maximo);
            return 0;
        case TBM_SETPOS: c->posicion = std::clamp(int32_t(lParam), c->minimo, c->maximo); return 0;
        case LB_GETTOPINDEX: return c->primera;
        case LB_SETTOPINDEX:
            // The max with 1 lets row 0 be accepted on an empty list.
            if (i < 0 || i >= std::max(n, 1)) return LB_ERR;
            c->primera = i;
            return 0;
        case LB_GETITEMDATA:
            if (i < 0 || i >= n) return LB_ERR;
            return f[size_t(i)].dato;
        case LB_SETITEMDATA:
            if (i < 0 || i >= n) return LB_ERR;
            f[size_t(i)].dato = lParam;
            return 0;
        default: return 0;
    }
}

void DialogoWin::SetTamano(int ancho, int alto) {
    if (!hwnd) return;
    ancho_ = std::max(0, ancho);
    alto_ = std::max(0, alto);
    redimensiona_ = true;
}

bool DialogoWin::AnadeControl(const ControlDialogo& c) {
    // Ids must stay unique here because Control finds only the first match; this also refuses a
    // second IDC_STATIC.
    if (!hwnd || Control(c.id)) return false;
    EstadoControl e;
    e.def = c;
    if (!IsLista(c.tipo) && c.tipo != TipoControl::Combo) e.texto = c.texto ? c.texto : "";
    controles_.push_back(std::move(e));
    return true;
}

// Both ends of the id range are included. Every control in it is unchecked except the marked one,
// whatever its kind.
void DialogoWin::CheckRadio(int32_t marcado, int32_t primero, int32_t ultimo) {
    for (EstadoControl& c : controles_)
        if (c.def.id >= primero && c.def.id <= ultimo) c.check = c.def.id == marcado ? BST_CHECKED : BST_UNCHECKED;
}

void DialogoWin::SetItemText(int32_t id, const char* texto) {
    if (EstadoControl* c = Control(id); c && hwnd) c->texto = texto ? texto : "";
}

int DialogoWin::GetItemText(int32_t id, char* buffer, size_t size) const {
    const EstadoControl* c = Control(id);
    // Even without a control or window the buffer receives an empty string, so the caller can read
    // it.
    if (!c || !hwnd) return CopiaCortada("", buffer, size);
    return CopiaCortada(c->texto, buffer, size);
}

// The returned state is owned by the caller until EndRellenoLista frees it, so each call needs its
// matching end. Call this before resetting the list, since a reset puts the first visible row back
// to 0.
int* DialogoWin::BeginRellenoLista(int32_t id) {
    int* estado = new int(int(SendItem(id, LB_GETTOPINDEX, 0, 0)));
    SetRedrawOff(id);
    return estado;
}

void DialogoWin::EndRellenoLista(int32_t id, int* estado) {
    SetRedrawOn(id);
    if (!estado) return;
    // If the refilled list is too short for the old first row, the message is refused and the
    // value left by the reset stands.
    SendItem(id, LB_SETTOPINDEX, uint64_t(*estado), 0);
    delete estado;
}

// Serves lists and combos alike. Index -1 appends and an index equal to the count is also allowed;
// the result is the row's place.
int DialogoWin::ListInsertString(int32_t id, int indice, const char* texto) {
    EstadoControl* c = Control(id);
    if (!c || !hwnd) return LB_ERR;
    const int n = int(c->filas.size());
    if (indice < -1 || indice > n) return LB_ERR;
    const int en = indice == -1 ? n : indice;
    c->filas.insert(c->filas.begin() + en, Fila{texto ? texto : "", 0, false});
    // Keeps the same row selected: with row 2 current, an insertion at 1 makes it 3. No selection,
    // -1, is never shifted because the place is at least 0.
    if (c->cursel >= en) c->cursel++;
    return en;
}

int DialogoWin::ListAddString(int32_t id, const char* texto) { return ListInsertString(id, -1, texto); }

int DialogoWin::ComboAddString(int32_t id, const char* texto) { return ListInsertString(id, -1, texto); }

int DialogoWin::ListGetText(int32_t id, int indice, char* buffer, size_t size) const {
    const EstadoControl* c = Control(id);
    if (!c || !hwnd || indice < 0 || indice >= int(c->filas.size())) return LB_ERR;
    CopiaCortada(c->filas[size_t(indice)].texto, buffer, size);
    // The full length of the row, not the number copied, so a result of size or more means the
    // text was cut.
    return int(c->filas[size_t(indice)].texto.size());
}

int DialogoWin::ComboGetLBText(int32_t id, int indice, char* buffer, size_t size) const {
    return ListGetText(id, indice, buffer, size);
}

// Shared by the list and combo searches: exact compares whole texts, otherwise the row must start
// with the text, both without regard to case.
int DialogoWin::Busca(const std::vector<Fila>& filas, int inicio, const char* texto, bool exacta) {
    // From the row after "inicio" round to it; -1 searches the whole list.
    const int n = int(filas.size());
    if (n == 0 || !texto) return LB_ERR;
    // With 4 rows and inicio 2 the order is 3, 0, 1, 2, so the starting row itself is tried last.
    // After the last row, 4 % 4 wraps to 0; a value out of range also starts at 0.
    const int desde = (inicio < -1 || inicio >= n) ? 0 : inicio + 1;
    for (int k = 0; k < n; k++) {
        const int i = (desde + k) % n;
        const std::string& t = filas[size_t(i)].texto;
        if (exacta ? IgualSinCaso(t.c_str(), texto) : EmpiezaSinCaso(t, texto)) return i;
    }
    return LB_ERR;
}

int DialogoWin::ListFindString(int32_t id, int inicio, const char* texto) const {
    const EstadoControl* c = Control(id);
    return c && hwnd ? Busca(c->filas, inicio, texto, false) : LB_ERR;
}

int DialogoWin::ListFindStringExact(int32_t id, int inicio, const char* texto) const {
    const EstadoControl* c = Control(id);
    return c && hwnd ? Busca(c->filas, inicio, texto, true) : LB_ERR;
}

int DialogoWin::ComboFindString(int32_t id, int inicio, const char* texto) const {
    return ListFindString(id, inicio, texto);
}

int DialogoWin::ComboFindStringExact(int32_t id, int inicio, const char* texto) const {
    return ListFindStringExact(id, inicio, texto);
}

void DialogoWin::Muestra(bool mostrar) {
    if (!hwnd) return;
    visible_ = mostrar;
    // Set when hiding too, unlike Create, which sets it only for a visible dialog.
    alFrente_ = true;
}

// Leaves the pop-up's text for later and returns at once; it does not wait for an answer.
int DialogoWin::GetSeleccionLista(int32_t id) {
    const int sel = ListGetCurSel(id);
    if (sel < 0) {
        tituloAviso_ = "Imposible";
        aviso_ = "No hay nada seleccionado en la lista";
    }
    return sel;
}

// Only records the request; ResuelveEleccionRuta delivers the answer later. A new request replaces
// a pending one, and id 0 cannot be used because it means no request.
void DialogoWin::PideRuta(int32_t idEdicion, bool carpeta) {
    if (!Control(idEdicion) || !hwnd) return;
    idEleccion_ = idEdicion;
    eleccionCarpeta_ = carpeta;
    textoEleccion_ = Control(idEdicion)->texto;
}

void DialogoWin::ResuelveEleccionRuta(bool ok, const std::string& ruta) {
    const int32_t id = idEleccion_;
    // Cleared before any exit, so a cancel or a path without a folder also ends the request.
    idEleccion_ = 0;
    if (!ok || !id) return;
    std::string r = ruta.substr(0, 259);
    for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (eleccionCarpeta_) {
        // A path without a folder part leaves the edit as it was.
        const size_t fin = r.find_last_of(":\\");
        if (fin == std::string::npos) return;
        // The separator itself is kept: "C:\DATOS\A.TXT" becomes "C:\DATOS\" and "A:X" becomes
        // "A:".
        r.resize(fin + 1);
    }
    SetItemText(id, r.c_str());
}

bool DialogoWin::Pulsa(int32_t id) {
    EstadoControl* c = Control(id);
    if (!c || !ExisteVentanaWin(hwnd)) return false;
    // The state changes before the command is sent, so the handler reads the new value.
    if (c->def.tipo == TipoControl::Casilla) c->check = c->check ? BST_UNCHECKED : BST_CHECKED;
    // Only this button is checked; clearing the others of its group is left to CheckRadio.
    if (c->def.tipo == TipoControl::Radio) c->check = BST_CHECKED;
    // The id travels in the low 16 bits and is read back signed. The handler may add controls or
    // end the dialog, so c must not be used after this.
    EnviaMensajeWin(hwnd, WM_COMMAND, HazWParam(id, BN_CLICKED), 0);
    return true;
}

std::vector<std::string> DialogoWin::GetFilas(int32_t id) const {
    std::vector<std::string> r;
    if (const EstadoControl* c = Control(id))
        for (const Fila& f : c->filas) r.push_back(f.texto);
    return r;
}
