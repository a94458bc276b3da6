// The keyboard configuration screen.
#include "Menus/MenuConfTeclado.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEFuente.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_Deslizador.h"
#include "utils/TablaCadenas.h"

#include <algorithm>
#include <new>

namespace {

// The second pass of each question comes back to the screen under these codes.
enum : int32_t { PREGUNTA_TECLA = 100, PREGUNTA_USADA = 101, AVISO_INVALIDA = 102 };

// Elements the screen leaves out even when they have an action, an image and owners.
constexpr int32_t kOcultas[] = {5, 20, 54, 57};
// The two scales serve both the layout sums and the drawing, so the spacing follows the image size
// when one is changed.
constexpr float kEscalaLista = 0.725f;
constexpr float kEscalaPanel = 0.8f;

// The panel's categories in drawing order: header image name and owner bit.
constexpr struct {
    const char* nombre;
    // Tested against the owner bits of an entry. The eight bits other than 0x1 and 0x200 add up to
    // 510, DUENOS_TODOS, so an action of every character appears in eight categories.
    int32_t bit;
} kCategorias[MenuConfTeclado::kNumCategorias] = {
    {"GRUPOS", 0x1},     {"COMANDO", 0x100}, {"FRANCOTIRADOR", 0x4}, {"LANCHERO", 0x8}, {"ARTIFICIERO", 0x80},
    {"CONDUCTOR", 0x10}, {"ESPIA", 0x20},    {"RAVEVUR", 0x2},       {"RATERO", 0x40},  {"ALIADOS", 0x200},
};

// Takes the wide type so that a whole answer from a question can be tested before it is cut to a
// byte. Only capitals pass; 0, the mark of no key, does not.
bool IsLetra(int32_t c) { return c >= 'A' && c <= 'Z'; }

} // namespace

bool MenuConfTeclado::IsOculta(int32_t elemento) {
    return std::find(std::begin(kOcultas), std::end(kOcultas), elemento) != std::end(kOcultas);
}

// The one filter for rows, panel icons and letters in use. The layout and drawing code reads
// e.imagen without a check of its own, so they must call this first.
bool MenuConfTeclado::IsMostrada(const EntradaConfTecla& e) {
    return !e.accion.empty() && e.imagen && e.duenos != 0 && !IsOculta(e.elemento);
}

void MenuConfTeclado::Free() {
    if (!inicializada) return;
    // The base class goes first, then the pointers to the children are cleared, as the other
    // methods test them for null before use.
    PantallaMenu::Free();
    botonReset = nullptr;
    barraLista = nullptr;
    barraPanel = nullptr;
    datos.Libera();
    // Rows and icons refer to entries by group and index, so they go together with the entries.
    filas.clear();
    for (CategoriaPanel& c : categorias) {
        c.cabecera = nullptr;
        c.iconos.clear();
    }
}

int MenuConfTeclado::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                          const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    // An error of the base class is passed on as it is; a child that cannot be created gives 1.
    if (error != 0) return error;
    botonReset = CreaBotonGrafico();
    if (!botonReset) return 1;
    barraLista = new (std::nothrow) V_DeslizadorV;
    if (!barraLista) return 1;
    barraLista->Init(30, 290, 6, 30, 23);
    AddHija(barraLista);
    barraPanel = new (std::nothrow) V_DeslizadorV;
    if (!barraPanel) return 1;
    barraPanel->Init(30, 290, 6, 30, 23);
    AddHija(barraPanel);
    // Only the name and the bit are fixed here; the header images are looked up at each Abre.
    for (int32_t i = 0; i < kNumCategorias; i++) {
        categorias[i].nombre = kCategorias[i].nombre;
        categorias[i].bit = kCategorias[i].bit;
    }
    return 0;
}

void MenuConfTeclado::CargaDatos(bool defecto) {
    datos.Libera();
    // The result is not needed: a failed load leaves no entries, and the steps below then give an
    // empty list and panel.
    datos.Carga(defecto);
    // Every action without a group gets one of its own after the highest.
    numGrupos = 0;
    // The highest group is found in a first pass, before new numbers are given out. Groups 0, 2,
    // -1, -1 give numGrupos 3, then the last two become 3 and 4 and numGrupos ends at 5.
    for (const EntradaConfTecla& e : datos.entradas) numGrupos = std::max(numGrupos, e.grupo + 1);
    for (EntradaConfTecla& e : datos.entradas)
        if (e.grupo < 0) e.grupo = numGrupos++;
    filas.clear();
    // Rows come in group order, one for each group with at least one shown entry; the break keeps
    // a group with several icons from getting several rows.
    for (int32_t g = 0; g < numGrupos; g++) {
        for (const EntradaConfTecla& e : datos.entradas) {
            if (e.grupo == g && IsMostrada(e)) {
                filas.push_back(g);
                break;
            }
        }
    }
    // Both layouts come before the bar ranges, which use filasPorPagina and maxYPanel.
    CalculaLista();
    CalculaPanel();
    primeraFila = 0;
    filaResaltada = -1;
    scrollPanel = 0;
    // The range is the highest first row, not the number of rows: 20 rows at 8 a page give 0 to
    // 12, and a list that fits gives 0 to 0.
    if (barraLista) barraLista->SetRango(0, std::max(0, int32_t(filas.size()) - filasPorPagina), 0);
    if (barraPanel) barraPanel->SetRango(0, std::max(0, maxYPanel - kAltoPanel), 0);
}

void MenuConfTeclado::CalculaLista() {
    int32_t ancho = 0, alto = 0;
    for (const EntradaConfTecla& e : datos.entradas) {
        if (!IsMostrada(e)) continue;
        ancho = std::max(ancho, e.imagen->ancho);
        alto = std::max(alto, e.imagen->alto);
    }
    // One cell size, from the widest and tallest shown images, serves all rows. Images 60 wide and
    // 42 high give a column step of 43 - 10 = 33 and a row height of 30 + 5 = 35. The floor of 1
    // keeps GetIconoListaEn from dividing by zero when nothing is shown.
    pasoColumna = std::max(1, int32_t(kEscalaLista * float(ancho)) - 10);
    altoFila = int32_t(kEscalaLista * float(alto)) + 5;
    margenIzquierdo = pasoColumna / 2 + 2;
    margenSuperior = altoFila / 3 + 2;
    // With rows 35 high this is (318 - 11) / 35 = 8. The added 5 keeps altoFila above zero even
    // without images.
    filasPorPagina = std::max(1, (318 - altoFila / 3) / altoFila);
}

void MenuConfTeclado::CalculaPanel() {
    int32_t ancho = 0, alto = 0, anchoCab = 0, altoCab = 0;
    for (const EntradaConfTecla& e : datos.entradas) {
        if (!IsMostrada(e)) continue;
        ancho = std::max(ancho, e.imagen->ancho);
        alto = std::max(alto, e.imagen->alto);
    }
    for (const CategoriaPanel& c : categorias) {
        // A category whose header image was not found still gets its icons; it just does not count
        // in the header column's width.
        if (!c.cabecera) continue;
        anchoCab = std::max(anchoCab, c.cabecera->ancho);
        altoCab = std::max(altoCab, c.cabecera->alto);
    }
    pasoIcono = std::max(1, int32_t(kEscalaPanel * float(ancho)));
    altoLinea = int32_t(kEscalaPanel * float(alto)) + 10;
    anchoCabecera = int32_t(kEscalaPanel * float(anchoCab));
    pasoCabecera = int32_t(kEscalaPanel * float(altoCab)) + 10;
    // The x of the first icon's centre, half a step right of the header column.
    xIconos = anchoCabecera + pasoIcono / 2 + 364;
    // At least one icon a line, since the placing below divides by this number.
    iconosPorLinea = std::max(1, (kFinXPanel - xIconos) / pasoIcono);
    // The first line's icons have their whole box inside the panel; each category starts a header
    // step below the last line of the one before.
    int32_t y = altoLinea / 2;
    maxYPanel = 0;
    for (CategoriaPanel& c : categorias) {
        // The lists are rebuilt from nothing, because a reload can change which entries are shown
        // and their indices.
        c.iconos.clear();
        for (size_t i = 0; i < datos.entradas.size(); i++) {
            const EntradaConfTecla& e = datos.entradas[i];
            if (!IsMostrada(e) || !(e.duenos & c.bit)) continue;
            const int32_t n = int32_t(c.iconos.size());
            // Positions are centres, x from the icon column and y from the panel's top before
            // scrolling. With 4 icons a line, the sixth (n = 5) goes to column 1 of the second
            // line. The entry is kept as an index into datos.entradas.
            c.iconos.push_back({int32_t(i), n % iconosPorLinea * pasoIcono, y + n / iconosPorLinea * altoLinea});
        }
        // A category without icons takes no height, and DrawPanel leaves out its header too.
        if (c.iconos.empty()) continue;
        // Ends as the centre of the panel's last line; less kAltoPanel it gives the furthest
        // scroll.
        maxYPanel = c.iconos.back().y;
        y = maxYPanel + pasoCabecera;
    }
}

void MenuConfTeclado::Abre() {
    SetEnfocada(nullptr);
    if (dueno) CargaLibreria(kLibreria, kFondo);
    // Done before CargaDatos, because CalculaPanel measures the headers to place the icon column.
    for (CategoriaPanel& c : categorias) c.cabecera = dueno ? BuscaGrafico(c.nombre) : nullptr;
    CargaDatos(false);
    // An edit left open when the screen was last closed must not go on with the new entries.
    grupoEditado = -1;
    teclaCapturada = kSinTecla;
    if (dueno) {
        botonReset->SetGrafico(BuscaGrafico("RESET2"));
        barraLista->imagenPulgar = BuscaGrafico("Movil");
        barraPanel->imagenPulgar = BuscaGrafico("Movil");
    }
    // The size comes from the current menu mode; SetRect also puts the button and the bars in
    // place.
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
}

void MenuConfTeclado::Cierra() {
    // The letters as they stand become the player's mapping.
    datos.Graba();
    // The order matters: Graba needs the entries, the application can only reload what has been
    // written, and the entries are released last.
    if (g_GestorAplicacion) g_GestorAplicacion->RecargaMapeo();
    datos.Libera();
    filas.clear();
    for (CategoriaPanel& c : categorias) {
        c.cabecera = nullptr;
        c.iconos.clear();
    }
    // The tooltip may still show a text of this screen.
    if (gestor) gestor->SetTooltip(nullptr, this);
    // The children outlive the closing, so their images are taken away here and set again by Abre.
    if (botonReset) botonReset->SetGrafico(nullptr);
    if (barraLista) barraLista->imagenPulgar = nullptr;
    if (barraPanel) barraPanel->imagenPulgar = nullptr;
}

void MenuConfTeclado::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    // This screen lays out in surface coordinates, without the centring offsets.
    if (botonReset) botonReset->SetPos(466, 434);
    if (barraLista) barraLista->SetPos(265, 100);
    if (barraPanel) barraPanel->SetPos(584, 101);
}

uint8_t MenuConfTeclado::GetTeclaGrupo(int32_t grupo) const {
    // The first shown entry speaks for the group, as AsignaTecla gives all its entries the same
    // letter. A key that is not a letter reads as 0, which the row shows as an asterisk.
    for (const EntradaConfTecla& e : datos.entradas)
        if (e.grupo == grupo && IsMostrada(e)) return IsLetra(e.tecla) ? e.tecla : 0;
    return 0;
}

void MenuConfTeclado::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    // One past the last visible row, cut at the end of the list for a page that is not full.
    const int32_t ultima = std::min(int32_t(filas.size()), primeraFila + filasPorPagina);
    for (int32_t f = primeraFila; f < ultima; f++) {
        // The vertical centre of the row; the highlight box starts half a row above it.
        const int32_t y = (f - primeraFila) * altoFila + margenSuperior + kYLista;
        int32_t x = margenIzquierdo + kXLista;
        for (EntradaConfTecla& e : datos.entradas) {
            // Icons follow the order of the entries. GetIconoListaEn counts them with the same
            // test, so the two must change together.
            if (e.grupo != filas[size_t(f)] || !IsMostrada(e)) continue;
            area.DrawBitmapEscalado(float(x), float(y), kEscalaLista, e.imagen);
            x += pasoColumna;
        }
        if (!Fuente12Color) continue;
        const uint8_t letra = GetTeclaGrupo(filas[size_t(f)]);
        const char texto[2] = {letra ? char(letra) : '*', 0};
        // The letter sits 5 further right with a GEFuenteBFT than with another kind of font.
        const int32_t xLetra = dynamic_cast<const GEFuenteBFT*>(Fuente12Color) ? 257 : 252;
        area.DrawTexto(*Fuente12Color, xLetra, y + Fuente12Color->GetAltoTexto(texto) / 4, 0xFFFF, texto,
                       DIBUJO_NORMAL);
    }
    // The highlighted row may have been scrolled off the page; then no box is drawn.
    if (filaResaltada >= primeraFila && filaResaltada < ultima) {
        const int32_t y = (filaResaltada - primeraFila) * altoFila + margenSuperior + kYLista;
        area.DrawRect({margenIzquierdo - pasoColumna / 2 + 23, y - altoFila / 2, 242, altoFila},
                      area.GetColor(192, 192, 192), DIBUJO_NORMAL);
    }
    DrawPanel(area);
    if (!Fuente12Color) return;
    // The letter bar: lit, in white and the highlighted style, when some shown action has the letter.
    int32_t x = 25;
    for (char c = 'A'; c <= 'Z'; c++) {
        bool usada = false;
        // Keys of entries that are not shown do not light a letter, just as they do not raise the
        // question about a letter in use.
        for (const EntradaConfTecla& e : datos.entradas) usada = usada || (IsMostrada(e) && e.tecla == uint8_t(c));
        const char texto[2] = {c, 0};
        area.DrawTexto(*Fuente12Color, x, 456, usada ? 0xFFFF : area.GetColor(255, 0, 255), texto,
                       usada ? DIBUJO_NORMAL | DIBUJO_BRILLO : DIBUJO_NORMAL);
        // Each letter advances by its own width plus 3, so the bar's length depends on the font.
        x += Fuente12Color->GetAnchoTexto(texto) + 3;
    }
}

void MenuConfTeclado::DrawPanel(GEAreaDibujo& area) {
    for (const CategoriaPanel& c : categorias) {
        if (c.iconos.empty()) continue;
        // Only lines wholly scrolled past or below the shown height are left out.
        const int32_t yCabecera = c.iconos.front().y - scrollPanel;
        // The header is level with the category's first line of icons and goes out of view with
        // it, even if later lines remain.
        if (c.cabecera && yCabecera >= 0 && yCabecera <= kAltoPanel)
            area.DrawBitmapEscalado(float(kXCabeceras), float(kYPanel + yCabecera - altoLinea / 2), kEscalaPanel,
                                    c.cabecera);
        for (const IconoPanel& i : c.iconos) {
            const int32_t y = i.y - scrollPanel;
            if (y < 0 || y > kAltoPanel) continue;
            const int32_t cx = xIconos + i.x, cy = kYPanel + y;
            const EntradaConfTecla& e = datos.entradas[size_t(i.entrada)];
            // The box is centred on the icon; GetIconoPanelEn rebuilds the same limits for the
            // mouse.
            const GERectangulo caja{cx - pasoIcono / 2, cy - altoLinea / 2, pasoIcono, altoLinea};
            // The grey box behind the icon marks an action without a letter.
            if (!IsLetra(e.tecla)) area.FillRect(caja, area.GetColor(92, 92, 92), DIBUJO_NORMAL);
            area.DrawBitmapEscalado(float(cx), float(cy), kEscalaPanel, e.imagen);
            if (!IsLetra(e.tecla) || !Fuente6) continue;
            const char texto[2] = {char(e.tecla), 0};
            // The letter goes in the bottom right corner, measured so that it ends at the box's
            // edges.
            area.DrawTexto(*Fuente6, caja.x + caja.ancho - Fuente6->GetAnchoTexto(texto),
                           caja.y + caja.alto - Fuente6->GetAltoTexto(texto), area.GetColor(192, 192, 192), texto,
                           DIBUJO_NORMAL);
        }
    }
}

int32_t MenuConfTeclado::GetIconoPanelEn(int32_t x, int32_t y) const {
    if (x < kXCabeceras || x > kFinXPanel) return -1;
    for (const CategoriaPanel& c : categorias) {
        for (const IconoPanel& i : c.iconos) {
            const int32_t yi = i.y - scrollPanel;
            // The same visibility test as in DrawPanel, so an icon scrolled out of view cannot be
            // hit.
            if (yi < 0 || yi > kAltoPanel) continue;
            const int32_t cx = xIconos + i.x, cy = kYPanel + yi;
            // The right and bottom edges are left out, so neighbouring boxes share no point: a
            // step of 38 around 500 takes 481 to 518.
            if (x >= cx - pasoIcono / 2 && x < cx - pasoIcono / 2 + pasoIcono && y >= cy - altoLinea / 2 &&
                y < cy - altoLinea / 2 + altoLinea)
                return i.entrada;
        }
    }
    return -1;
}

int32_t MenuConfTeclado::GetIconoListaEn(int32_t x, int32_t y) const {
    const int32_t fila = GetFilaEn(x, y);
    if (fila < 0) return -1;
    // The row's icons are centred a column step apart from the left margin.
    const int32_t columna = (x - (margenIzquierdo + kXLista - pasoColumna / 2)) / pasoColumna;
    int32_t n = 0;
    for (size_t i = 0; i < datos.entradas.size(); i++) {
        const EntradaConfTecla& e = datos.entradas[i];
        if (e.grupo != filas[size_t(fila)] || !IsMostrada(e)) continue;
        if (n++ == columna) return int32_t(i);
    }
    // The point is in a row but to the right of its last icon.
    return -1;
}

const char* MenuConfTeclado::GetTextoAyuda(int32_t entrada) const {
    if (entrada < 0 || entrada >= int32_t(datos.entradas.size()) || !g_TablaCadenas) return nullptr;
    const int32_t id = datos.entradas[size_t(entrada)].textoAyuda;
    uint32_t falta = 0;
    const char* texto = id ? g_TablaCadenas->GetCadena(uint32_t(id), &falta) : nullptr;
    // A text the table reports as missing is dropped, so no substitute is shown as help.
    return texto && !falta ? texto : nullptr;
}

void MenuConfTeclado::ActualizaAyuda(int32_t x, int32_t y) {
    if (!gestor) return;
    int32_t entrada = GetIconoListaEn(x, y);
    // The panel is tried only when the list has no icon there. With neither, the index stays -1
    // and the tooltip gets null.
    if (entrada < 0) entrada = GetIconoPanelEn(x, y);
    gestor->SetTooltip(GetTextoAyuda(entrada), this);
}

void MenuConfTeclado::MuestraGrupo(int32_t grupo) {
    const auto it = std::find(filas.begin(), filas.end(), grupo);
    // A group without shown entries has no row to bring into view.
    if (it == filas.end()) return;
    const int32_t fila = int32_t(it - filas.begin());
    const int32_t maximo = std::max(0, int32_t(filas.size()) - filasPorPagina);
    // Puts the row about mid-page, within the scroll limits: with 20 rows at 8 a page, row 10
    // gives first row 6, and row 19 gives 15, cut to 12.
    primeraFila = std::clamp(fila - filasPorPagina / 2, 0, maximo);
    filaResaltada = fila;
    if (barraLista) barraLista->SetValor(primeraFila);
}

int32_t MenuConfTeclado::GetFilaEn(int32_t x, int32_t y) const {
    if (x < margenIzquierdo - pasoColumna / 2 + kXLista || x > 306 - margenIzquierdo - pasoColumna / 2) return -1;
    if (y < margenSuperior + kYLista || y > kFinYLista - margenSuperior) return -1;
    // Half a row is added because rows are measured from their centres. With rows 35 high and a
    // margin of 13, a point 31 below kYLista gives (17 + 31 - 13) / 35 = 1, the second visible
    // row.
    const int32_t fila = primeraFila + (altoFila / 2 + y - margenSuperior - kYLista) / altoFila;
    // Turns down the empty space under the last row and rows beyond the page.
    return fila >= primeraFila && fila < std::min(int32_t(filas.size()), primeraFila + filasPorPagina) ? fila : -1;
}

void MenuConfTeclado::EditaFila(int32_t fila) {
    if (fila < 0 || fila >= int32_t(filas.size())) return;
    filaResaltada = fila;
    // The edit keeps the group and not the row, since the answer arrives later through
    // OnNotificaHija.
    grupoEditado = filas[size_t(fila)];
    teclaCapturada = kSinTecla;
    PideConfirmacion(PeticionConfirmacion::TIPO_TECLA, IdCadena("PKEY"), this, PREGUNTA_TECLA, 0);
}

void MenuConfTeclado::AsignaTecla(int32_t grupo, uint8_t letra) {
    // Entries that are not shown get the letter as well, so the whole group stays on one key.
    for (EntradaConfTecla& e : datos.entradas)
        if (e.grupo == grupo) e.tecla = letra;
}

void MenuConfTeclado::TerminaEdicion() {
    grupoEditado = -1;
    teclaCapturada = kSinTecla;
}

void MenuConfTeclado::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (hija == botonReset && codigo == NOTIF_BOTON_ACTIVADO) {
        // Replaces the entries in memory only; the player's file changes when Cierra writes it.
        CargaDatos(true);
        return;
    }
    if (hija && hija == barraLista && codigo == NOTIF_SLIDER_V_MUEVE) {
        // The bar gives an absolute value and MueveFilas takes a step. When the bar already agrees
        // with the list the step is 0.
        MueveFilas(barraLista->valor - primeraFila);
        return;
    }
    if (hija && hija == barraPanel && codigo == NOTIF_SLIDER_V_MUEVE) {
        MuevePanel(barraPanel->valor - scrollPanel);
        return;
    }
    // From here on only the screen's own notifications count, which are the second passes of its
    // questions.
    if (hija != this) return;
    if (codigo == AVISO_INVALIDA) {
        PideConfirmacion(PeticionConfirmacion::TIPO_ACEPTAR, IdCadena("IKEY"), this, AVISO_INVALIDA, 0);
        return;
    }
    if (codigo == PREGUNTA_TECLA) {
        // The same request as in EditaFila, repeated under the same code; this time its return
        // value is the key pressed.
        const int32_t b = PideConfirmacion(PeticionConfirmacion::TIPO_TECLA, IdCadena("PKEY"), this, PREGUNTA_TECLA, 0);
        if (grupoEditado < 0) return;
        if (IsLetra(b)) {
            teclaCapturada = uint8_t(b);
            // Choosing the letter the group already has changes nothing and just ends the edit.
            if (teclaCapturada != GetTeclaGrupo(grupoEditado)) {
                for (const EntradaConfTecla& e : datos.entradas) {
                    if (e.grupo != grupoEditado && e.tecla == teclaCapturada && IsMostrada(e)) {
                        // The answer completes the edit.
                        PideConfirmacion(PeticionConfirmacion::TIPO_SI_NO, IdCadena("UKEY"), this, PREGUNTA_USADA, 0);
                        // Leaves without TerminaEdicion: the group and the captured letter must
                        // last until the answer arrives under PREGUNTA_USADA.
                        return;
                    }
                }
                AsignaTecla(grupoEditado, teclaCapturada);
            }
        } else {
            PideConfirmacion(PeticionConfirmacion::TIPO_ACEPTAR, IdCadena("IKEY"), this, AVISO_INVALIDA, 0);
        }
        TerminaEdicion();
        return;
    }
    if (codigo == PREGUNTA_USADA) {
        const int32_t r = PideConfirmacion(PeticionConfirmacion::TIPO_SI_NO, IdCadena("UKEY"), this, PREGUNTA_USADA, 0);
        if (r == PeticionConfirmacion::RESPUESTA_SI && grupoEditado >= 0 && IsLetra(teclaCapturada)) {
            // Read before any assignment, as it is the letter handed over in the exchange.
            const uint8_t anterior = GetTeclaGrupo(grupoEditado);
            int32_t otro = -1;
            for (const EntradaConfTecla& e : datos.entradas)
                if (otro < 0 && e.grupo != grupoEditado && e.tecla == teclaCapturada && IsMostrada(e)) otro = e.grupo;
            // The two groups swap letters: if group 3 has A and takes B from group 7, group 7 gets
            // A. If group 3 had no letter, group 7 is left with none.
            if (otro >= 0) AsignaTecla(otro, anterior);
            AsignaTecla(grupoEditado, teclaCapturada);
        }
        // Both answers end the edit; a no leaves the letters as they were.
        TerminaEdicion();
    }
}

void MenuConfTeclado::Vuelve() {
    // The owner's type is checked before the cast; under another owner the call does nothing.
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaOpciones);
}

void MenuConfTeclado::MueveFilas(int32_t delta) {
    const int32_t maximo = std::max(0, int32_t(filas.size()) - filasPorPagina);
    // A step too long stops at the end of the list, so callers can pass whole pages without
    // checking.
    primeraFila = std::clamp(primeraFila + delta, 0, maximo);
    if (barraLista) barraLista->SetValor(primeraFila);
}

void MenuConfTeclado::MuevePanel(int32_t delta) {
    // Counted in pixels, unlike the list, which moves by rows.
    scrollPanel = std::clamp(scrollPanel + delta, 0, std::max(0, maxYPanel - kAltoPanel));
    if (barraPanel) barraPanel->SetValor(scrollPanel);
}

int32_t MenuConfTeclado::GetFlechaPanelEn(int32_t x, int32_t y) {
    // The arrow boxes are 18 by 18 with both edges included. The list's arrows in GetFlechaEn have
    // the same heights, so only x tells the two pairs apart.
    if (x < 592 || x > 609) return 0;
    if (y >= 90 && y <= 107) return -1;
    if (y >= 381 && y <= 398) return 1;
    return 0;
}

int32_t MenuConfTeclado::GetFlechaEn(int32_t x, int32_t y) {
    if (x < 273 || x > 290) return 0;
    if (y >= 90 && y <= 107) return -1;
    if (y >= 381 && y <= 398) return 1;
    return 0;
}

bool MenuConfTeclado::OnKey(int32_t, const EventoInput& e) {
    // A key pressed with a modifier is left unhandled, like one not in the switch.
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: ActivaFoco(); return true;
        case 27: Vuelve(); return true;
        case 33: MueveFilas(-filasPorPagina); return true;
        case 34: MueveFilas(filasPorPagina); return true;
        case 38: MueveFilas(-1); return true;
        case 40: MueveFilas(1); return true;
        default: return false;
    }
}

void MenuConfTeclado::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        Vuelve();
        return;
    }
    if (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_IZQ_DOBLE) {
        // The tests go from rows to panel icons to arrows, and the first hit ends the event; a
        // click that hits none reaches the base class below.
        const int32_t fila = GetFilaEn(e.a, e.b);
        if (fila >= 0) {
            EditaFila(fila);
            return;
        }
        if (const int32_t icono = GetIconoPanelEn(e.a, e.b); icono >= 0) {
            // A click in the panel does not start an edit; it scrolls the list to the action's row
            // and highlights it.
            MuestraGrupo(datos.entradas[size_t(icono)].grupo);
            return;
        }
        if (const int32_t flecha = GetFlechaEn(e.a, e.b); flecha != 0) {
            MueveFilas(flecha);
            return;
        }
        if (const int32_t flecha = GetFlechaPanelEn(e.a, e.b); flecha != 0) {
            // One line of icons for each click, where the list's arrows move one row.
            MuevePanel(flecha * altoLinea);
            return;
        }
    } else if (e.tipo == EVT_RATON_MOVIDO) {
        const int32_t fila = GetFilaEn(e.a, e.b);
        // Off the rows the last highlight stays, so the one set by MuestraGrupo lasts until the
        // mouse passes over a row.
        if (fila >= 0) filaResaltada = fila;
        ActualizaAyuda(e.a, e.b);
    } else if (e.tipo == EVT_RUEDA && e.c != 0) {
        // One row or one line of icons per turn, up for a positive turn.
        if (IsEnLista(e.a, e.b))
            MueveFilas(e.c > 0 ? -1 : 1);
        else
            MuevePanel(e.c > 0 ? -altoLinea : altoLinea);
    }
    // Moves and wheel turns get here even after being handled, so the base class sees them too.
    V_Ventana::OnMouse(contexto, e);
}

bool MenuConfTeclado::IsEnLista(int32_t x, int32_t y) {
    // Decides which side the wheel scrolls: the list inside this rectangle, the panel anywhere
    // else.
    return x >= kXLista && x <= kFinXLista && y >= kYLista && y <= kFinYLista;
}

void MenuConfTeclado::Notifica(int32_t contexto, const EventoInput& e) {
    // Only this event type is handled here; the rest keep the base class's handling.
    if (e.tipo != EVT_USUARIO_PULSA) {
        V_Ventana::Notifica(contexto, e);
        return;
    }
    switch (e.a) {
        case 1: ActivaFoco(); break;
        case 4: MueveFilas(-1); break;
        case 5: MueveFilas(1); break;
        default: break;
    }
}
