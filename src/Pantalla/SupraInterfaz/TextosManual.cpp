// Manual text files and page layout: reading pages, filling the numbered lines with words,
// drawing, counting and cutting texts, and continuation pages for texts that do not fit.
#include "Pantalla/SupraInterfaz/VentanaManual.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "Sonido/MapeadorInput.h"
#include "utils/ConfigFuentes.h"
#include "utils/Fichero.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

constexpr size_t kMaxLinea = 2048;
constexpr int32_t kMaxFichero = 16 << 20;
// Names and fields past this length are cut, never rejected; it bounds page names as well as the
// fields split by Campos.
constexpr size_t kMaxCampo = 63;
// A page's text is far shorter; the bound keeps splitting a hostile text linear enough.
constexpr size_t kMaxTexto = 16384;

// Lines of the file, empty ones left out, each cut at kMaxLinea characters.
std::vector<std::string> PartirLineas(const char* datos, size_t tamano) {
    // LF, CR and CRLF each end a line. The scan runs to the real line end even when the copy is
    // cut, so the tail of an overlong line is dropped and not read as a new line.
    std::vector<std::string> lineas;
    size_t i = 0;
    while (i < tamano) {
        size_t fin = i;
        while (fin < tamano && datos[fin] != '\n' && datos[fin] != '\r') ++fin;
        if (fin > i) lineas.emplace_back(datos + i, std::min(fin - i, kMaxLinea));
        i = fin;
        if (i < tamano && datos[i] == '\r') ++i;
        if (i < tamano && datos[i] == '\n') ++i;
    }
    return lineas;
}

bool Empieza(const std::string& s, const char* prefijo) { return s.compare(0, std::strlen(prefijo), prefijo) == 0; }

std::vector<std::string> Campos(const std::string& s) {
    std::vector<std::string> campos;
    std::istringstream in(s);
    std::string c;
    while (in >> c) campos.push_back(c.substr(0, kMaxCampo));
    return campos;
}

// A library file name from a text: one plain name, no folders and no way up.
bool NombreSimple(const std::string& n) {
    return !n.empty() && n.find_first_of("\\/:") == std::string::npos && n.find("..") == std::string::npos;
}

// An integer field kept within [-limite, limite].
int32_t Entero(const std::string& s, long limite) {
    // A field with no leading number reads as 0, and one too big for long saturates in strtol
    // before the clamp, so both give a value in range.
    return int32_t(std::clamp(std::strtol(s.c_str(), nullptr, 10), -limite, limite));
}

} // namespace

void VentanaManual::LeeTextos(Fichero& f) {
    int32_t tamano = f.GetTamano();
    if (tamano <= 0 || tamano > kMaxFichero) return;
    std::string datos(size_t(tamano), '\0');
    int32_t leidos = f.Read(datos.data(), tamano);
    if (leidos <= 0) return;
    // Only the bytes really read are parsed, so a short read does not feed the zero padding to the
    // parser.
    LeeTextos(datos.data(), size_t(leidos));
}

void VentanaManual::LeeTextos(const char* datos, size_t tamano) {
    if (!datos) return;
    std::vector<std::string> lineas = PartirLineas(datos, tamano);
    size_t i = 0;
    while (i < lineas.size()) {
        auto pagina = std::make_unique<PaginaManual>();
        // The first line of each block is the page name, whatever it says; the lines after it are
        // matched by prefix up to ENDTOKEN, and unknown ones are skipped.
        pagina->nombre = lineas[i++].substr(0, kMaxCampo);
        while (i < lineas.size() && !Empieza(lineas[i], "ENDTOKEN")) {
            const std::string& l = lineas[i++];
            if (Empieza(l, "GFX")) {
                std::vector<std::string> c = Campos(l);
                auto g = std::make_unique<ElementoGrafico>();
                if (c.size() > 1 && c[1] != "----") g->link = c[1];
                if (c.size() > 2) g->nombre = c[2];
                // A name that fails the check leaves fichero empty, but the element is still added
                // with its position and link.
                if (c.size() > 3 && NombreSimple(c[3])) g->fichero = c[3];
                if (c.size() > 4) g->x = Entero(c[4], 4096);
                if (c.size() > 5) g->y = Entero(c[5], 4096);
                pagina->elementos.push_back(std::move(g));
                pagina->tieneGraficos = true;
            } else if (Empieza(l, "TEXTFMT")) {
                // The index has already moved past the header, so it steps back for
                // LeeTextoPagina, which reads the header's fields itself and leaves the index
                // after ENDTEXTFMT.
                LeeTextoPagina(*pagina, lineas, --i);
            } else if (Empieza(l, "BLOQUEA")) {
                pagina->bloqueada = true;
            }
        }
        if (i < lineas.size()) ++i; // ENDTOKEN
        // Placement must come before the cutting below, because CreaExtension decides what
        // overflows from the starting lines set here.
        ColocaTextos(*pagina);
        PaginaManual* ultima = pagina.get();
        AnadePagina(std::move(pagina));
        // Each continuation is tested for overflow in its turn, so one long text can become a
        // chain of pages. The raw pointer is used after the page is handed over, so AnadePagina
        // must keep the page alive. Graphics stay on the page that was cut.
        while (std::unique_ptr<PaginaManual> ext = CreaExtension(*ultima, false)) {
            ultima = ext.get();
            AnadePagina(std::move(ext));
        }
    }
}

void VentanaManual::LeeTextoPagina(PaginaManual& pagina, const std::vector<std::string>& lineas, size_t& i) {
    std::vector<std::string> c = Campos(lineas[i++]);
    auto t = std::make_unique<ElementoTexto>();
    if (c.size() > 1 && c[1] != "----") t->link = c[1];
    if (c.size() > 2) t->lineaInicio = Entero(c[2], 64);
    if (c.size() > 3) t->centrado = Entero(c[3], 1) != 0;
    std::string texto, directiva;
    bool dentro = false;
    // A directive gathered outside the quotes is applied when the next quote opens. With an action
    // shown as K, "Pulsa" #key NOMBRE " ya" gives "Pulsa K ya": the closing quote adds the first
    // space, but the one after K has to be inside the next quotes.
    auto aplicaDirectiva = [&]() {
        std::vector<std::string> d = Campos(directiva);
        directiva.clear();
        if (d.size() < 2 || d[0] != "#key") return;
        int accion = FindAccionInput(d[1].c_str());
        // An unknown action puts its own name into the text, so the sentence keeps a word there.
        if (accion == 255 || accion < 0) {
            texto += d[1];
            return;
        }
        char buffer[256] = {};
        if (mapeador) mapeador->GetTextoAccion(accion, buffer, sizeof buffer, true);
        // The buffer starts zeroed, so a missing mapper and an action without text both show as
        // "-".
        texto += buffer[0] ? buffer : "-";
    };
    for (; i < lineas.size() && !Empieza(lineas[i], "ENDTEXTFMT"); ++i) {
        // A quoted text may run over several lines of the file; the line break becomes a space so
        // that words do not join.
        if (dentro && !texto.empty() && texto.size() < kMaxTexto) texto += ' ';
        for (char ch : lineas[i]) {
            if (ch == '"') {
                if (dentro) {
                    texto += ' ';
                } else {
                    aplicaDirectiva();
                }
                dentro = !dentro;
            } else if (dentro) {
                if (texto.size() < kMaxTexto) texto += ch;
            } else if (directiva.size() < kMaxLinea) {
                directiva += ch;
            }
        }
        // Outside the quotes the line break separates fields, so #key and its action may stand on
        // different lines.
        if (!dentro) directiva += ' ';
    }
    if (i < lineas.size()) ++i; // ENDTEXTFMT
    // The loop bounds single characters only; key names and the spaces of closing quotes can still
    // push the text past the limit.
    if (texto.size() > kMaxTexto) texto.resize(kMaxTexto);
    if (!texto.empty() && texto.back() == ' ') texto.pop_back();
    t->texto = std::move(texto);
    pagina.elementos.push_back(std::move(t));
}

void VentanaManual::ColocaTextos(PaginaManual& pagina) {
    SeleccionaLineas(pagina);
    int32_t contador = 2;
    for (auto& e : pagina.elementos) {
        if (!e->IsTexto() || !e->link.empty()) continue;
        auto& t = static_cast<ElementoTexto&>(*e);
        if (t.lineaInicio > 0) {
            t.lineaInicio = contador;
            // The count is taken at the new starting line because widths differ by line. A text of
            // 4 lines placed at 2 fills 2 to 5, and the next starts at 6.
            contador += CuentaLineas(t.texto.c_str(), t.sangria, t.lineaInicio);
        } else {
            int32_t n = CuentaLineas(t.texto.c_str(), t.sangria, t.lineaInicio);
            if (n > 2) contador += n - 2;
        }
    }
}

int32_t VentanaManual::AnchoLinea(int32_t linea, int32_t sangria) const {
    // Lines outside the page still get a width, so a text can be counted past the page's end,
    // which is how CreaExtension detects overflow.
    if (!lineas_ || linea < 0 || linea >= numLineas_) return 140 - sangria;
    // The larger indent wins, they do not add up: a line indent of 10 and a text indent of 4 leave
    // 130, or 102 on the last line.
    int32_t ancho = 140 - std::max(lineas_[linea].sangria, sangria);
    if (linea == numLineas_ - 1) ancho -= 28;
    return ancho;
}

int32_t VentanaManual::AnchoTexto(const std::string& s) const { return fuente ? fuente->GetAnchoTexto(s.c_str()) : 0; }

// The one place where text is broken into lines; drawing, counting and cutting all use it, so they
// agree on every break. A negative hasta means no limit on lines. Each result keeps the byte
// offset where its line ends, separator included, so the next line starts on a word.
void VentanaManual::RellenaLineas(const char* texto, int32_t sangria, int32_t lineaInicio, int32_t hasta,
                                  std::vector<LineaLlena>& out) const {
    out.clear();
    if (!texto) return;
    const size_t n = std::strlen(texto);
    const bool doble = fuente && fuente->dobleByte;
    const uint8_t espAlto = g_ConfigFuentes ? g_ConfigFuentes->espacioIdeograficoAlto : 0;
    const uint8_t espBajo = g_ConfigFuentes ? g_ConfigFuentes->espacioIdeograficoBajo : 0;
    size_t p = 0;
    for (int32_t linea = lineaInicio; p < n && (hasta < 0 || linea < lineaInicio + hasta); ++linea) {
        const int32_t ancho = AnchoLinea(linea, sangria);
        LineaLlena l{linea, p, p, {}};
        int32_t palabras = 0;
        while (p < n) {
            // One word and the separator that ends it.
            std::string palabra;
            size_t q = p;
            bool separador = false;
            while (q < n) {
                auto c = uint8_t(texto[q]);
                if (c == ' ') {
                    separador = true;
                    ++q;
                    break;
                }
                // Both bytes are taken together so that no break falls inside a character; a lead
                // byte at the very end of the text is handled as a single byte.
                if (doble && fuente->EsPrimerByteDoble(c) && q + 1 < n) {
                    if (espAlto && c == espAlto && uint8_t(texto[q + 1]) == espBajo) {
                        separador = true;
                        q += 2;
                        break;
                    }
                    palabra.append(texto + q, 2);
                    q += 2;
                    continue;
                }
                palabra += char(c);
                ++q;
            }
            std::string candidata = l.texto + palabra;
            // The first word is accepted whatever its width, so every line consumes text and the
            // loop ends even when the width is tiny. A candidate exactly as wide as the line
            // counts as too wide.
            if (AnchoTexto(candidata) >= ancho && palabras > 0) break; // the word starts the next line
            l.texto = candidata;
            ++palabras;
            p = q;
            l.fin = p;
            if (AnchoTexto(l.texto) >= ancho) break; // a single word wider than the line stands alone
            if (separador) l.texto += ' ';
        }
        while (!l.texto.empty() && l.texto.back() == ' ') l.texto.pop_back();
        out.push_back(std::move(l));
    }
}

int32_t VentanaManual::DrawTexto(GEAreaDibujo* area, const char* texto, int32_t lineaInicio, bool centrado,
                                 int32_t sangria, bool resaltado) {
    std::vector<LineaLlena> ls;
    RellenaLineas(texto, sangria, lineaInicio, -1, ls);
    if (area && fuente && lineas_) {
        const uint16_t color = resaltado ? 0xF800 : 0x0000;
        for (const LineaLlena& l : ls) {
            if (l.linea < 0 || l.linea >= numLineas_) continue;
            const LineaManual& lm = lineas_[l.linea];
            int32_t x = origenX_ + lm.x + std::max(lm.sangria, sangria);
            // Centres within the usable width: a text 60 wide on a line of 140 moves right by 70 -
            // 30 = 40.
            if (centrado) x += AnchoLinea(l.linea, sangria) / 2 - AnchoTexto(l.texto) / 2;
            area->DrawTexto(*fuente, x, origenY_ + lm.y - 2, color, l.texto.c_str(), DIBUJO_NORMAL);
        }
    }
    return lineaInicio + int32_t(ls.size());
}

int32_t VentanaManual::CuentaLineas(const char* texto, int32_t sangria, int32_t lineaInicio) {
    std::vector<LineaLlena> ls;
    RellenaLineas(texto, sangria, lineaInicio, -1, ls);
    return int32_t(ls.size());
}

int32_t VentanaManual::PosicionCorte(const char* texto, bool, int32_t sangria, int32_t lineaInicio, int32_t numLineas) {
    if (!texto || lineaInicio >= numLineas) return 0;
    std::vector<LineaLlena> ls;
    RellenaLineas(texto, sangria, lineaInicio, numLineas - lineaInicio, ls);
    return ls.empty() ? 0 : int32_t(ls.back().fin);
}

std::unique_ptr<PaginaManual> VentanaManual::CreaExtension(PaginaManual& pagina, bool moverGraficos) {
    // The widths and the line total used below come from the selected lines, so this page's must
    // be selected before anything is counted.
    SeleccionaLineas(pagina);
    ElementoTexto* corte = nullptr;
    size_t indiceCorte = 0;
    int32_t linea = 0, inicio = 0;
    for (size_t i = 0; i < pagina.elementos.size(); ++i) {
        ElementoPagina& e = *pagina.elementos[i];
        if (!e.IsTexto()) {
            // A graphic restarts the running line, so the text after it begins at its own
            // lineaInicio; consecutive texts are pushed down instead of overlapping.
            linea = 0;
            continue;
        }
        auto& t = static_cast<ElementoTexto&>(e);
        inicio = std::max(t.lineaInicio, linea);
        linea = inicio + CuentaLineas(t.texto.c_str(), t.sangria, inicio);
        // linea is one past the last line used, so a text ending exactly at the page's end fits:
        // on 20 lines, 18 + 2 stays and 18 + 3 is cut.
        if (linea > numLineas_) {
            corte = &t;
            indiceCorte = i;
            break;
        }
    }
    if (!corte) return nullptr;
    int32_t pos = PosicionCorte(corte->texto.c_str(), corte->centrado, corte->sangria, inicio, numLineas_);
    // A remainder of one byte or none is not worth a page, and this also ends the caller's loop.
    if (corte->texto.size() - size_t(pos) <= 1) return nullptr;
    // -1 marks a page outside any chain. The first cut makes it 0 and its continuation 1; cutting
    // that one gives 2, and ultimaCadena moves along to the newest page.
    if (pagina.indiceCadena == -1) pagina.indiceCadena = 0;
    pagina.ultimaCadena = false;
    auto ext = std::make_unique<PaginaManual>();
    ext->nombre = "EXTENSION";
    ext->bloqueada = pagina.bloqueada;
    ext->indiceCadena = pagina.indiceCadena + 1;
    ext->ultimaCadena = true;

    std::unique_ptr<ElementoTexto> resto;
    // The remainder of an objective must stay an objective, so its viewers, map point and
    // destination are copied to the new element.
    if (corte->tipo == ELEMENTO_OBJETIVO_SIN_PAGINA) {
        auto o = std::make_unique<ElementoObjetivo>();
        const auto& orig = static_cast<const ElementoObjetivo&>(*corte);
        o->tipo = ELEMENTO_OBJETIVO_SIN_PAGINA;
        o->link = "LIBRETAMANUAL";
        o->visorPrincipal = orig.visorPrincipal;
        o->visorSecundario = orig.visorSecundario;
        std::copy(orig.puntoMapa, orig.puntoMapa + 3, o->puntoMapa);
        o->destino = orig.destino;
        resto = std::move(o);
    } else {
        resto = std::make_unique<ElementoTexto>();
        resto->link = corte->link;
        resto->centrado = corte->centrado;
    }
    resto->sangria = corte->sangria;
    // The tail is copied before the original is shortened, or it would be lost.
    resto->texto = corte->texto.substr(size_t(pos));
    resto->lineaInicio = 1;
    corte->texto.resize(size_t(pos));
    // Counted while resto still owns the element. A remainder of 5 lines fills 1 to 5, so the next
    // moved text starts at 6.
    int32_t siguiente = 1 + CuentaLineas(resto->texto.c_str(), resto->sangria, 1);
    ext->elementos.push_back(std::move(resto));

    std::vector<std::unique_ptr<ElementoPagina>> quedan;
    for (size_t i = 0; i < pagina.elementos.size(); ++i) {
        std::unique_ptr<ElementoPagina>& e = pagina.elementos[i];
        // Everything up to the cut text stays, graphics included. After it, texts always move and
        // graphics only when asked; both pages keep the elements' order.
        if (i <= indiceCorte || (!e->IsTexto() && !moverGraficos)) {
            quedan.push_back(std::move(e));
            continue;
        }
        if (e->IsTexto()) {
            auto& t = static_cast<ElementoTexto&>(*e);
            t.lineaInicio = siguiente;
            siguiente += CuentaLineas(t.texto.c_str(), t.sangria, siguiente);
        }
        ext->elementos.push_back(std::move(e));
    }
    // The old vector now holds only emptied pointers, so it must be replaced before the page is
    // used again.
    pagina.elementos = std::move(quedan);
    return ext;
}
