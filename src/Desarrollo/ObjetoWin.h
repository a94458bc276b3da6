// The small window layer the developer dialogs stand on: wrapped windows with Win32's message
// numbers and hooks, and modeless dialogs whose controls come from a table and are drawn on the
// developer window. A dialog works without that window too: its controls are then driven by code.
#pragma once

#include "Plataforma/Mensajes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Messages and codes of the dialogs, with Win32's numbers.
enum : uint32_t {
    WM_CREATE = 0x0001,
    WM_SETREDRAW = 0x000B,
    WM_PAINT = 0x000F,
    WM_NOTIFY = 0x004E,
    WM_GETDLGCODE = 0x0087,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_HSCROLL = 0x0114,
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    LB_RESETCONTENT = 0x0184,
    LB_SETSEL = 0x0185,
    LB_SETCURSEL = 0x0186,
    LB_GETSEL = 0x0187,
    LB_GETCURSEL = 0x0188,
    LB_GETCOUNT = 0x018B,
    LB_GETTOPINDEX = 0x018E,
    LB_SETTOPINDEX = 0x0197,
    LB_GETITEMDATA = 0x0199,
    LB_SETITEMDATA = 0x019A,
    LB_DELETESTRING = 0x0182,
    CB_DELETESTRING = 0x0144,
    CB_GETCOUNT = 0x0146,
    CB_GETCURSEL = 0x0147,
    CB_RESETCONTENT = 0x014B,
    CB_SETCURSEL = 0x014E,
    TBM_GETPOS = 0x0400,
    TBM_GETRANGEMIN = 0x0401,
    TBM_GETRANGEMAX = 0x0402,
    TBM_SETPOS = 0x0405,
    TBM_SETRANGE = 0x0406,
};
enum : int32_t {
    IDOK = 1,
    IDCANCEL = 2,
    IDC_STATIC = -1,
    LB_ERR = -1,
    CB_ERR = -1,
    BN_CLICKED = 0,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    CBN_SELCHANGE = 1,
    EN_CHANGE = 0x0300,
    BST_UNCHECKED = 0,
    BST_CHECKED = 1,
    TB_THUMBPOSITION = 4,
    TB_THUMBTRACK = 5,
};

inline uint64_t HazWParam(int32_t bajo, int32_t alto) {
    return uint64_t(uint16_t(bajo)) | (uint64_t(uint16_t(alto)) << 16);
}
inline int32_t PalabraBaja(uint64_t w) { return int16_t(w & 0xFFFF); }
inline int32_t PalabraAlta(uint64_t w) { return int16_t((w >> 16) & 0xFFFF); }

// A WM_NOTIFY message's header; lParam points to it.
struct CabeceraNotificacion {
    HVentana ventana = 0;
    uint64_t id = 0;
    uint32_t codigo = 0;
};

// The windows of this layer: a handle names a procedure; messages to a handle that is gone are
// dropped (0).
using ProcVentanaWin = int64_t (*)(HVentana, uint32_t, uint64_t, int64_t);
int64_t EnviaMensajeWin(HVentana ventana, uint32_t mensaje, uint64_t wParam, int64_t lParam);
bool ExisteVentanaWin(HVentana ventana);

class ObjetoWin {
public:
    ObjetoWin();
    virtual void Actualiza() {}
    virtual ~ObjetoWin() = default;
    ObjetoWin(const ObjetoWin&) = delete;
    ObjetoWin& operator=(const ObjetoWin&) = delete;

    bool creado = false;
    HVentana hwnd = 0;
    char nombre[32] = {};
    void SetNombre(const char* n);
};

class VentanaWin : public ObjetoWin {
public:
    ~VentanaWin() override;
    virtual int64_t WindowProc(uint32_t mensaje, uint64_t wParam, int64_t lParam);
    virtual bool OnCreate(int64_t /*parametros*/) { return true; }
    virtual void OnDestroy() {}
    virtual bool OnClose() { return true; }
    virtual void OnPaint(int64_t /*hdc*/) {}
    virtual bool OnCommand(int32_t /*codigo*/, uint64_t /*wParam*/, int64_t /*lParam*/) { return false; }

    int Create();
    bool Cierra();
    void DestroyWindow();
    void Show(int mostrar);
    void Invalidate();
    bool IsVisible() const { return visible_; }

    static void RegistraClaseVentana();
    static void DesregistraClaseVentana();
    static bool IsClaseRegistrada();
    static int GetVentanasVivas();

private:
    static int64_t WndProcVentana(HVentana v, uint32_t mensaje, uint64_t wParam, int64_t lParam);
    bool visible_ = false;
};

enum class TipoControl : uint8_t { Boton, Casilla, Radio, Texto, Edicion, Lista, ListaMultiple, Combo, Grupo, Barra };

// One control of a dialog's template: its id, kind, caption and place in dialog pixels.
struct ControlDialogo {
    int32_t id = IDC_STATIC;
    TipoControl tipo = TipoControl::Texto;
    const char* texto = "";
    int16_t x = 0, y = 0, w = 0, h = 0;
};

struct PlantillaDialogo {
    const char* nombre = "";
    const char* titulo = "";
    int16_t w = 0, h = 0;
    std::vector<ControlDialogo> controles;
};

// Templates are found by name, without regard to case; a later one of the same name replaces it.
void RegistraPlantillaDialogo(const PlantillaDialogo& p);
const PlantillaDialogo* BuscaPlantillaDialogo(const char* nombre);

class DialogoWin : public ObjetoWin {
public:
    ~DialogoWin() override;
    virtual void OnDestroy() {}
    virtual bool OnCancel() { return true; }
    virtual bool OnOk();
    virtual int64_t OnNotify(HVentana /*desde*/, uint64_t /*id*/, uint32_t /*codigo*/) { return 0; }
    virtual int64_t OnNotifyHdr(const CabeceraNotificacion& /*cabecera*/) { return 0; }
    virtual int64_t OnCommand(int32_t /*codigo*/, uint64_t /*wParam*/, int64_t /*lParam*/) { return 0; }
    virtual int64_t OnMessage(uint32_t /*mensaje*/, uint64_t /*wParam*/, int64_t /*lParam*/) { return 0; }
    virtual void OnPaint(int64_t /*hdc*/) {}
    virtual void Sincroniza() {}
    virtual void Apply() {}
    virtual bool Validate() { return true; }
    virtual int64_t DialogProc(uint32_t mensaje, uint64_t wParam, int64_t lParam);

    // 0 on success, 1 when the template is unknown; the object is listed either way.
    int Create(const char* plantilla, HVentana padre, int mostrar);
    bool DestroyWindow();
    bool Close(int resultado);
    // The dialog's place on the desktop and its size.
    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetAncho() const { return ancho_; }
    int GetAlto() const { return alto_; }
    // A new size, keeping the place.
    void SetTamano(int ancho, int alto);
    // A control made at run time beside the template's; false without a window or when the id is
    // taken.
    bool AnadeControl(const ControlDialogo& c);
    bool IsVisible() const { return visible_; }
    const PlantillaDialogo* GetPlantilla() const { return plantilla_; }

    // The helpers over the dialog's own controls.
    int64_t SendItem(int32_t id, uint32_t mensaje, uint64_t wParam, int64_t lParam);
    // The control's index in the template; -1 when there is none with that id.
    int GetItem(int32_t id) const;
    void SetRedrawOff(int32_t id) { SendItem(id, WM_SETREDRAW, 0, 0); }
    void SetRedrawOn(int32_t id) { SendItem(id, WM_SETREDRAW, 1, 0); }
    void CheckItem(int32_t id, int estado) { SendItem(id, BM_SETCHECK, uint64_t(estado), 0); }
    void CheckRadio(int32_t marcado, int32_t primero, int32_t ultimo);
    bool IsChecked(int32_t id) { return SendItem(id, BM_GETCHECK, 0, 0) != 0; }
    void SetItemText(int32_t id, const char* texto);
    // Copies at most size - 1 characters and the terminator; the number copied.
    int GetItemText(int32_t id, char* buffer, size_t size) const;
    // Brackets a list's refill: keeps its first visible row and turns drawing off meanwhile.
    int* BeginRellenoLista(int32_t id);
    void EndRellenoLista(int32_t id, int* estado);
    void ListResetContent(int32_t id) { SendItem(id, LB_RESETCONTENT, 0, 0); }
    int ListInsertString(int32_t id, int indice, const char* texto);
    int ListAddString(int32_t id, const char* texto);
    int ListDeleteString(int32_t id, int indice) { return int(SendItem(id, LB_DELETESTRING, uint64_t(indice), 0)); }
    // The row's text, cut to fit the buffer; its length, or LB_ERR.
    int ListGetText(int32_t id, int indice, char* buffer, size_t size) const;
    int ListFindString(int32_t id, int inicio, const char* texto) const;
    int ListFindStringExact(int32_t id, int inicio, const char* texto) const;
    int ListGetCount(int32_t id) { return int(SendItem(id, LB_GETCOUNT, 0, 0)); }
    int ListGetCurSel(int32_t id) { return int(SendItem(id, LB_GETCURSEL, 0, 0)); }
    int ListSetCurSel(int32_t id, int indice) { return int(SendItem(id, LB_SETCURSEL, uint64_t(indice), 0)); }
    int ListGetSel(int32_t id, int indice) { return int(SendItem(id, LB_GETSEL, uint64_t(indice), 0)); }
    int ListSetSel(int32_t id, int indice, bool sel) { return int(SendItem(id, LB_SETSEL, sel, indice)); }
    int ListSetItemData(int32_t id, int indice, int64_t v) {
        return int(SendItem(id, LB_SETITEMDATA, uint64_t(indice), v));
    }
    int64_t ListGetItemData(int32_t id, int indice) { return SendItem(id, LB_GETITEMDATA, uint64_t(indice), 0); }
    void ComboResetContent(int32_t id) { SendItem(id, CB_RESETCONTENT, 0, 0); }
    int ComboAddString(int32_t id, const char* texto);
    int ComboDeleteString(int32_t id, int indice) { return int(SendItem(id, CB_DELETESTRING, uint64_t(indice), 0)); }
    int ComboGetCurSel(int32_t id) { return int(SendItem(id, CB_GETCURSEL, 0, 0)); }
    int ComboSetCurSel(int32_t id, int indice) { return int(SendItem(id, CB_SETCURSEL, uint64_t(indice), 0)); }
    int ComboGetLBText(int32_t id, int indice, char* buffer, size_t size) const;
    int ComboGetCount(int32_t id) { return int(SendItem(id, CB_GETCOUNT, 0, 0)); }
    int ComboFindString(int32_t id, int inicio, const char* texto) const;
    int ComboFindStringExact(int32_t id, int inicio, const char* texto) const;
    void Muestra(bool mostrar);
    // The list's selection; with none, the pop-up "No hay nada seleccionado en la lista" and the
    // negative value.
    int GetSeleccionLista(int32_t id);

    // The path chooser on an edit control, a pop-up titled "Selecciona un directorio" that starts
    // at the edit's text. Its OK upper-cases the path (at most 259 characters) and, for a folder,
    // keeps it up to its last ':' or '\\'; the result goes into the edit. Cancel changes nothing.
    void PideRuta(int32_t idEdicion, bool carpeta);
    bool HayEleccionRuta() const { return idEleccion_ != 0; }
    void ResuelveEleccionRuta(bool ok, const std::string& ruta);

    // A click on the control as the window would report it (a check box or radio button changes
    // first); false when the dialog has no window or no such control.
    bool Pulsa(int32_t id);
    // The rows of a list or combo control, for reports; empty for other kinds.
    std::vector<std::string> GetFilas(int32_t id) const;
    // The pop-up waiting to be shown (title and text), empty when none.
    const std::string& GetAviso() const { return aviso_; }
    const std::string& GetTituloAviso() const { return tituloAviso_; }
    void QuitaAviso() { aviso_.clear(), tituloAviso_.clear(); }
    // Draws the dialog in the developer window's frame; the clicks come back as the messages its
    // controls send, to be delivered once the frame is drawn.
    void Dibuja(std::vector<MensajeVentana>& mensajes);
    // Fills the control's rectangle with a colour; only while the dialog is being drawn (from
    // OnPaint), else nothing.
    void PintaControl(int32_t id, uint8_t r, uint8_t g, uint8_t b);

    // What each control shows; filled from the template by Create.
    struct Fila {
        std::string texto;
        int64_t dato = 0;
        bool sel = false;
    };
    struct EstadoControl {
        ControlDialogo def;
        std::string texto;
        int check = 0;
        std::vector<Fila> filas;
        int cursel = -1;
        int primera = 0;
        bool redibuja = true;
        // A track bar's range (16-bit words, as the range message carries them) and position.
        int32_t minimo = 0, maximo = 100, posicion = 0;
    };
    const std::vector<EstadoControl>& GetControles() const { return controles_; }

    static int64_t DlgProcDialogo(HVentana v, uint32_t mensaje, uint64_t wParam, int64_t lParam);

private:
    void Termina(int resultado);
    EstadoControl* Control(int32_t id);
    const EstadoControl* Control(int32_t id) const;
    static int Busca(const std::vector<Fila>& filas, int inicio, const char* texto, bool exacta);

    const PlantillaDialogo* plantilla_ = nullptr;
    std::vector<EstadoControl> controles_;
    int x_ = 0, y_ = 0, ancho_ = 0, alto_ = 0;
    bool visible_ = false, alFrente_ = false, redimensiona_ = false, pintando_ = false;
    std::string aviso_, tituloAviso_;
    int32_t idEleccion_ = 0;
    bool eleccionCarpeta_ = false;
    std::string textoEleccion_;
};
