// Bitmap fonts: loading, measuring and glyph rows. Every size and offset read from a font file is
// checked against the data it points into; a font that fails a check is left without characters.
#include "LibreriaGrafica/GEFuente.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "utils/GestorFicheros.h"
#include "utils/LectorBytes.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Limits of the values of a glyph record and of the header's spacing and line height.
constexpr int32_t kMaxLadoGlifo = 4096;
constexpr int32_t kMaxDesplazamiento = 4096;

// The double-byte tables every ".BFT" font shares.
std::unique_ptr<int32_t[]> TablaByteInicial[256];
std::vector<uint8_t> BufferGlifosDobles;
bool HayBufferDoble = false;
// Loaded double-byte fonts. Zero means that the next one must read its file and that the shared
// tables may be freed.
int32_t NumFuentesBFT = 0;

// Callers check first that no double-byte font is loaded, because all of them look their glyphs up
// here.
void LiberaTablasDobles() {
    for (auto& b : TablaByteInicial) b.reset();
    BufferGlifosDobles.clear();
    BufferGlifosDobles.shrink_to_fit();
    HayBufferDoble = false;
}

// Walks a text as the measures do: f(code) for every code, line feeds included; colour escapes
// (a tab and the three characters after it) are skipped.
template <class F> void Recorre(const GEFuente& fuente, const char* texto, F f) {
    // A null text yields no codes. Each code reaches f after Dibujable, so the measures see the
    // capital or substitute character in place of the one in the text.
    if (!texto) return;
    for (const char* p = texto; *p;) {
        uint32_t c = uint8_t(*p++);
        if (c == '\t') {
            // A colour escape cut short by the end of the text must not carry the pointer past the
            // terminator.
            for (int i = 0; i < 3 && *p; i++) p++;
            continue;
        }
        // Joins two bytes into one code, 0x81 and 0x40 giving 0x8140. A first byte with nothing
        // after it stays a single code, which keeps the terminator from being consumed.
        if (fuente.dobleByte && fuente.EsPrimerByteDoble(uint8_t(c)) && *p) c = (c << 8) | uint8_t(*p++);
        f(fuente.Dibujable(c, texto));
    }
}

bool EnRango(int32_t v, int32_t minimo, int32_t maximo) { return v >= minimo && v <= maximo; }

} // namespace

int32_t GetNumFuentesBFT() { return NumFuentesBFT; }

// Must run while dobleByte still describes the loaded content, since that flag decides whether a
// share of the common tables is given back. The count drops first, so the last font to go finds
// zero and frees them.
void GEFuente::Libera() {
    if (!cargada) return;
    if (dobleByte && NumFuentesBFT > 0) NumFuentesBFT--;
    glifos.clear();
    caracteres.clear();
    numCaracteres = 0;
    if (dobleByte && NumFuentesBFT == 0) LiberaTablasDobles();
    cargada = false;
}

// Resets the character data without touching cargada or the font count. The map is filled with
// 255, the index that means no glyph.
void GEFuente::Vacia() {
    glifos.clear();
    caracteres.clear();
    numCaracteres = 0;
    tieneMinusculas = false;
    std::memset(mapa, 255, sizeof mapa);
    // Also clears what a rejected file had already put in the shared tables, so dobleByte has to
    // be set before the call.
    if (dobleByte && NumFuentesBFT == 0) LiberaTablasDobles();
}

// Returns 0 on success, 1 when the file cannot be read and 2 when its data is rejected. Even then
// the font counts as loaded, with default metrics and no characters of its own.
int GEFuente::Carga(const char* ruta, bool doble) {
    rutaFichero = ruta ? ruta : "";
    std::vector<uint8_t> bytes;
    if (!ruta || !g_GestorFicheros || g_GestorFicheros->LeeFicheroEntero(ruta, bytes) != 0) {
        // Only the first ".BFT" font reads its file: a later one need not find it.
        if (doble && NumFuentesBFT > 0) return CargaDeMemoria(nullptr, 0, doble);
        // Comes before dobleByte changes, because the release depends on the kind of font held
        // until now.
        Libera();
        Vacia();
        espaciado = doble ? 0 : 2;
        altoLinea = desplazamientoComun = doble ? 13 : 32;
        dobleByte = doble;
        // Marks the empty font as loaded so that a later Libera gives back the count taken just
        // below.
        cargada = true;
        if (doble) NumFuentesBFT++;
        return 1;
    }
    return CargaDeMemoria(bytes.data(), bytes.size(), doble);
}

int GEFuente::CargaDeMemoria(const uint8_t* datos, size_t tamano, bool doble) {
    // Releases the old content first, under the old dobleByte; the new kind is set only
    // afterwards.
    Libera();
    dobleByte = doble;
    Vacia();
    espaciado = doble ? 0 : 2;
    altoLinea = desplazamientoComun = doble ? 13 : 32;
    // The shared tables already exist, so the data is not looked at and may be null. The font
    // keeps the default line height of 13.
    if (doble && NumFuentesBFT > 0) {
        cargada = true;
        NumFuentesBFT++;
        return 0;
    }
    // Null data becomes a reader of length zero, so the first header read fails and the font ends
    // up empty.
    LectorBytes r(datos, datos ? tamano : 0);
    int32_t tamDatos = 0;
    int res = doble ? LeeCabeceraDoble(r, tamDatos) : LeeCabeceraSimple(r, tamDatos);
    // Runs after the header, which sizes the glyph list and gives the length of the data block
    // that this step checks.
    if (res == 0) res = LeeGlifos(r, tamDatos);
    if (res != 0) {
        // The derived data goes with the records.
        cargada = true;
        // Libera returns at once on a font that is not loaded, hence the flag just set. The count
        // of double-byte fonts is zero on this path for such a font, so nothing is subtracted and
        // any half-filled tables are freed.
        Libera();
        dobleByte = doble;
        Vacia();
        espaciado = doble ? 0 : 2;
        altoLinea = desplazamientoComun = doble ? 13 : 32;
        res = 2;
    }
    cargada = true;
    if (doble) NumFuentesBFT++;
    // A stored line height of 0 asks for one derived from the glyphs: the height of all characters
    // on one line plus a quarter, so 20 gives 25. It needs cargada already set, or the measure
    // would return an empty rectangle.
    if (res == 0 && !doble && altoLinea == 0) {
        GERectangulo rect;
        GetRectTexto(0, 0, caracteres.c_str(), rect);
        altoLinea = rect.alto + rect.alto / 4;
    }
    return res;
}

// Reads the data size, a 260-byte character list ended by a zero, the spacing, the line height and
// then 16 bytes per glyph. Members may be partly filled when it fails; CargaDeMemoria then clears
// them.
int GEFuente::LeeCabeceraSimple(LectorBytes& r, int32_t& tamDatos) {
    uint8_t lista[260];
    int32_t esp = 0, alto = 0;
    if (!r.LeeInt32(tamDatos) || tamDatos < 0 || !r.LeeBytes(lista, sizeof lista) || !r.LeeInt32(esp) ||
        !r.LeeInt32(alto))
        return 1;
    // Without a zero inside the 260 bytes the list has no end; with one, there are at most 259
    // characters.
    const void* fin = std::memchr(lista, 0, sizeof lista);
    if (!fin || !EnRango(esp, -kMaxDesplazamiento, kMaxDesplazamiento) ||
        !EnRango(alto, -kMaxDesplazamiento, kMaxDesplazamiento))
        return 1;
    const int32_t n = int32_t(static_cast<const uint8_t*>(fin) - lista);
    // Tested before any allocation: 100 characters need 1600 bytes of records still to come.
    if (size_t(n) > r.Restante() / 16) return 1;
    espaciado = esp;
    altoLinea = alto;
    numCaracteres = n;
    caracteres.assign(reinterpret_cast<const char*>(lista), size_t(n));
    // Glyph index 255 means none: only the first 255 characters can be looked up.
    for (int32_t i = 0; i < n && i < 255; i++) mapa[lista[i]] = uint8_t(i);
    // Records follow the order of the character list, so the indices just stored in mapa select
    // them. A character listed twice uses the later record.
    glifos.resize(size_t(n));
    for (GEGlifo& g : glifos) {
        if (!r.LeeInt32(g.ancho) || !r.LeeInt32(g.alto) || !r.LeeInt32(g.desplazamientoY) || !r.LeeInt32(g.tieneImagen))
            return 1;
        // Refusing negative sizes and capping them at 4096 keeps a glyph's area to 16,777,216 at
        // most, so the later row arithmetic stays in range.
        if (!EnRango(g.ancho, 0, kMaxLadoGlifo) || !EnRango(g.alto, 0, kMaxLadoGlifo) ||
            !EnRango(g.desplazamientoY, -kMaxDesplazamiento, kMaxDesplazamiento))
            return 1;
    }
    tieneMinusculas = false;
    // A single small letter from a to z is enough for Mayuscula to leave every code as it is.
    for (int c = 'a'; c <= 'z'; c++) tieneMinusculas |= mapa[c] != 255;
    desplazamientoComun = n > 0 ? glifos[0].desplazamientoY : 32;
    // The value -100000 marks glyphs with differing offsets. It lies outside the accepted range of
    // -4096 to 4096, so it cannot be mistaken for a real offset.
    for (const GEGlifo& g : glifos)
        if (g.desplazamientoY != desplazamientoComun) desplazamientoComun = -100000;
    return 0;
}

// Reads the glyph count, the line height and the data size, then a 6-byte record per glyph: its
// code and its offset into the data block.
int GEFuente::LeeCabeceraDoble(LectorBytes& r, int32_t& tamDatos) {
    uint16_t n = 0, alto = 0;
    uint32_t tam = 0;
    if (!r.LeeUint16(n) || !r.LeeUint16(alto) || !r.LeeUint32(tam)) return 1;
    // The order matters: the first test proves that the records fit, so the unsigned subtraction
    // in the second cannot wrap.
    if (size_t(n) > r.Restante() / 6 || tam > r.Restante() - size_t(n) * 6) return 1;
    espaciado = 0;
    tieneMinusculas = false;
    altoLinea = alto;
    tamDatos = int32_t(tam);
    for (uint32_t i = 0; i < n; i++) {
        uint16_t codigo = 0;
        int32_t offset = 0;
        if (!r.LeeUint16(codigo) || !r.LeeInt32(offset)) return 1;
        // The three bytes before the rows must lie inside the data block.
        if (offset < 0 || int64_t(offset) + 3 > int64_t(tam)) return 1;
        // The high byte picks a block and the low byte an entry: 0x8140 goes to block 0x81, entry
        // 0x40, and single-byte codes to block 0. Blocks exist only for high bytes in use, and -1
        // marks an entry without a glyph.
        auto& bloque = TablaByteInicial[codigo >> 8];
        if (!bloque) {
            bloque.reset(new int32_t[256]);
            std::fill_n(bloque.get(), 256, -1);
        }
        bloque[codigo & 0xFF] = offset;
    }
    desplazamientoComun = altoLinea;
    return 0;
}

const GEGlifo* GEFuente::GetGlifo(uint32_t codigo) const {
    if (dobleByte) return nullptr;
    uint8_t i = mapa[codigo & 0xFF];
    // The size test also covers a released font, whose records are gone while mapa still holds the
    // old indices.
    return i == 255 || i >= glifos.size() ? nullptr : &glifos[i];
}

// A byte starts a pair when some loaded code has it as its high byte. The tables are shared, so
// dobleByte keeps single-byte fonts from consulting them.
bool GEFuente::EsPrimerByteDoble(uint8_t byte) const { return dobleByte && TablaByteInicial[byte] != nullptr; }

// Double-byte glyphs have fixed widths, 12 or 6 for the space, whatever their data holds. In the
// other fonts a glyph without an image still takes up its width.
int32_t GEFuente::GetAnchoCaracter(uint32_t codigo) const {
    if (dobleByte) return GetGlifoDoble(codigo) ? (codigo == 32 ? 6 : 12) : 0;
    const GEGlifo* g = GetGlifo(codigo);
    return g ? g->ancho : 0;
}

int32_t GEFuente::GetAltoCaracter(uint32_t codigo) const {
    if (dobleByte) return GetGlifoDoble(codigo) ? 13 : 0;
    const GEGlifo* g = GetGlifo(codigo);
    return g ? g->alto : 0;
}

// The distance from the line's y up to the top of the glyph; a negative one places the glyph
// lower.
int32_t GEFuente::GetDesplazamientoY(uint32_t codigo) const {
    if (dobleByte) return desplazamientoComun;
    const GEGlifo* g = GetGlifo(codigo);
    return g ? g->desplazamientoY : 0;
}

// When the glyphs differ, the largest offset stands for the line: 20 and 24 give 24. The search
// starts at 0, so offsets that are all negative give 0.
int32_t GEFuente::GetDesplazamientoLinea() const {
    if (dobleByte || desplazamientoComun != -100000) return desplazamientoComun;
    int32_t maximo = 0;
    for (const GEGlifo& g : glifos) maximo = std::max(maximo, g.desplazamientoY);
    return maximo;
}

// Only fonts without small letters fold to capitals, so 0xE9 becomes 0xC9. The code 0xF7 is left
// alone because in Latin-1 it is the division sign, not a letter.
uint32_t GEFuente::Mayuscula(uint32_t codigo) const {
    if (tieneMinusculas) return codigo;
    if (codigo >= 'a' && codigo <= 'z') return codigo - 'a' + 'A';
    // The accented small letters of the texts' code page lie 0x20 above their capitals.
    if (!dobleByte && codigo >= 0xE0 && codigo <= 0xFE && codigo != 0xF7) return codigo - 0x20;
    return codigo;
}

// Returns the code to measure and draw for a character: its capital where the font needs it, or
// '?' when the font has no glyph for it.
uint32_t GEFuente::Dibujable(uint32_t codigo, const char* texto) const {
    const uint32_t c = Mayuscula(codigo);
    // Blanks and control codes draw nothing of their own; double-byte fonts keep their rules.
    if (dobleByte || c <= ' ' || c == 0xA0 || c > 0xFF || GetGlifo(c)) return c;
    constexpr uint32_t kSustituto = '?';
    // A font that lacks '?' as well keeps the original code, which then measures 0 and draws
    // nothing.
    if (!GetGlifo(kSustituto)) return c;
    // One bit per code, so each missing character is reported once per font object: 0x80 uses byte
    // 16, bit 0. Codes above 0xFF have already returned, which keeps the index within 32 bytes.
    if (!(avisados_[c >> 3] & (1u << (c & 7)))) {
        avisados_[c >> 3] = uint8_t(avisados_[c >> 3] | (1u << (c & 7)));
        // The text as printable ASCII, other bytes as escapes.
        std::string t;
        // The length is tested before appending, so a final four-character escape can take the
        // text to 203.
        for (const char* p = texto ? texto : ""; *p && t.size() < 200; ++p) {
            const uint8_t b = uint8_t(*p);
            if (b >= 32 && b < 127 && b != '\\') {
                t.push_back(char(b));
            } else {
                char e[8];
                std::snprintf(e, sizeof e, "\\x%02X", b);
                t += e;
            }
        }
        std::fprintf(stderr, "kstv2: font %s has no character 0x%02X (text \"%s\"); drawn as '?'\n",
                     rutaFichero.empty() ? "(in memory)" : rutaFichero.c_str(), unsigned(c), t.c_str());
    }
    return kSustituto;
}

// Gives the width of the widest line. Spacing is added after every character, the last included:
// widths 10 and 12 with spacing 2 give 24.
int32_t GEFuente::GetAnchoTexto(const char* texto) const {
    if (!cargada) return 0;
    int64_t maximo = 0, linea = 0;
    Recorre(*this, texto, [&](uint32_t c) {
        if (c == '\n') {
            linea = 0;
            return;
        }
        linea += int64_t(GetAnchoCaracter(c)) + espaciado;
        // Updated at every character rather than at line ends, so the last line counts without a
        // closing line feed.
        maximo = std::max(maximo, linea);
    });
    return int32_t(std::clamp<int64_t>(maximo, 0, INT32_MAX));
}

// The height of the tallest glyph in the text, however many lines it has; GetRectTexto is the one
// that accounts for lines.
int32_t GEFuente::GetAltoTexto(const char* texto) const {
    int32_t maximo = 0;
    Recorre(*this, texto, [&](uint32_t c) { maximo = std::max(maximo, GetAltoCaracter(c)); });
    return maximo;
}

void GEFuente::GetRectTexto(int32_t x, int32_t y, const char* texto, GERectangulo& out) const {
    out = {x, y, GetAnchoTexto(texto), 0};
    if (!cargada) return;
    // Top and bottom both start at y, so the rectangle always reaches the line's own y. With y
    // 100, an offset of 24 and a height of 30, the glyph spans 76 to 106, giving y 76 and height
    // 30.
    int64_t lineaY = y, arriba = y, abajo = y;
    Recorre(*this, texto, [&](uint32_t c) {
        if (c == '\n') {
            lineaY += altoLinea;
            return;
        }
        int64_t top = lineaY - GetDesplazamientoY(c);
        arriba = std::min(arriba, top);
        abajo = std::max(abajo, top + GetAltoCaracter(c));
    });
    // The sums run in 64 bits and are clamped here, so long texts or extreme positions cannot
    // overflow the rectangle.
    out.y = int32_t(std::clamp<int64_t>(arriba, INT32_MIN, INT32_MAX));
    out.alto = int32_t(std::clamp<int64_t>(abajo - arriba, 0, INT32_MAX));
}

// ".FNM": offsets, then the data block; every drawn glyph's rows lie inside it.
int GEFuenteFNM::LeeGlifos(LectorBytes& r, int32_t tamano) {
    const size_t n = glifos.size();
    // Proves that all the offsets are present, which is why the reads below do not test their
    // results.
    if (n > r.Restante() / 4) return 1;
    offsets.resize(n);
    for (int32_t& o : offsets) r.LeeInt32(o);
    if (tamano < 0 || size_t(tamano) > r.Restante()) return 1;
    // The font keeps its own copy, since Carga reads the file into a buffer that ends with the
    // call.
    datos.assign(r.Actual(), r.Actual() + tamano);
    r.Salta(size_t(tamano));
    for (size_t i = 0; i < n; i++) {
        const GEGlifo& g = glifos[i];
        // The offset of a glyph without an image is never used, as DrawFilaGlifo refuses such
        // glyphs, so it is not checked.
        if (!g.tieneImagen) continue;
        if (offsets[i] < 0 || int64_t(offsets[i]) + int64_t(g.ancho) * g.alto > tamano) return 1;
    }
    return 0;
}

void GEFuenteFNM::Libera() {
    if (!cargada) return;
    datos.clear();
    offsets.clear();
    GEFuente::Libera();
}

// Draws one row from column salto. A mask byte of 0 leaves the pixel, 2 is full colour and any
// other value is half strength.
void GEFuenteFNM::DrawFilaGlifo(uint32_t codigo, int32_t fila, uint16_t* destino, int32_t cuenta, int32_t salto,
                                uint16_t color, ModoDibujo modo) const {
    const GEGlifo* g = GetGlifo(codigo);
    if (!g || !g->tieneImagen || fila < 0 || fila >= g->alto || salto < 0 || cuenta <= 0) return;
    // Clips to the end of the row; a salto at or past the width leaves a count of zero or less,
    // and the loop does not run.
    if (cuenta > g->ancho - salto) cuenta = g->ancho - salto;
    const uint8_t* p = datos.data() + offsets[size_t(mapa[codigo & 0xFF])] + int64_t(fila) * g->ancho + salto;
    // Halves the three channels at once. The mask clears bits 15, 10 and 4, where a neighbour's
    // lowest bit would land: 0xFFFF becomes 0x7BEF. Two such halves add up without carrying
    // between channels.
    const uint16_t medio = (color >> 1) & 0x7BEF;
    for (int32_t i = 0; i < cuenta; i++) {
        const uint8_t b = p[i];
        if (b == 0) continue;
        uint16_t& d = destino[i];
        // Only the low four bits choose the blend. In DIBUJO_MEDIO the half-strength bytes draw
        // nothing, and every mode without a case of its own subtracts.
        switch (modo & 0xF) {
            case DIBUJO_NORMAL: d = b == 2 ? color : uint16_t(medio + ((d >> 1) & 0x7BEF)); break;
            case DIBUJO_MEDIO:
                if (b == 2) d = uint16_t(medio + ((d >> 1) & 0x7BEF));
                break;
            case DIBUJO_SUMA: d = SumaRGB565(d, b == 2 ? color : medio); break;
            default: d = RestaRGB565(d, b == 2 ? color : medio); break;
        }
    }
}

// ".FNC": offsets, then the block: the palette's colours, and per glyph with an image its coded
// size, its row offsets and its coded rows.
int GEFuenteFNC::LeeGlifos(LectorBytes& r, int32_t tamano) {
    const size_t n = glifos.size();
    if (n > r.Restante() / 4) return 1;
    std::vector<int32_t> offsets(n);
    for (int32_t& o : offsets) r.LeeInt32(o);
    if (tamano < 0 || size_t(tamano) > r.Restante()) return 1;
    // A reader confined to the block: glyph offsets count from its start, and sizes are checked
    // against its end rather than the file's.
    LectorBytes bloque(r.Actual(), size_t(tamano));
    r.Salta(size_t(tamano));
    int32_t colores = 0;
    if (!bloque.LeeInt32(colores) || colores < 0 || colores > 256 || size_t(colores) * 3 > bloque.Restante()) return 1;
    if (colores > 0) {
        // Stored in the member at once, so that when a later check fails CargaDeMemoria releases
        // it through Libera. With no colours the pointer stays null.
        paleta = new GEPaleta;
        if (paleta->Crea(colores, 1) != 0) return 1;
        bloque.LeeBytes(paleta->GetRGB(), size_t(colores) * 3);
        if (paleta->SetNumFilas(2) != 0) return 1;
        paleta->filtro = nullptr;
        paleta->CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
        paleta->CalculaFila(FormatoRGB565, 1.4f, 1.4f, 1.4f, 1);
    }
    // Every entry starts null, so a load that stops midway leaves only null or owned pointers for
    // Libera to delete.
    imagenes.assign(n, nullptr);
    for (size_t i = 0; i < n; i++) {
        const GEGlifo& g = glifos[i];
        if (!g.tieneImagen) continue;
        int32_t s = 0;
        // The negative offset is raised to 0 before the conversion to size_t and rejected just
        // after. A glyph of height 20 with 300 coded bytes then needs 80 + 300 bytes left in the
        // block.
        if (!bloque.VeA(size_t(std::max(offsets[i], 0))) || offsets[i] < 0 || !bloque.LeeInt32(s) || s < 0 ||
            size_t(g.alto) > bloque.Restante() / 4 || size_t(s) > bloque.Restante() - size_t(g.alto) * 4)
            return 1;
        auto* im = new GEBitmapRLE;
        imagenes[i] = im;
        if (im->Crea(g.ancho, g.alto, s) != 0) return 1;
        bloque.LeeBytes(im->bloque, size_t(g.alto) * 4 + size_t(s));
        // The coded rows come straight from the file, so a glyph that fails this check rejects the
        // whole font.
        if (!im->ValidaFilas()) return 1;
        // All the images point at the font's single palette, which Libera deletes once, after the
        // images.
        im->paleta = paleta;
        im->puntoX = 0;
        im->puntoY = g.desplazamientoY;
    }
    return 0;
}

// Needs no test of cargada: a repeated call finds an empty list and a null palette, and the base
// returns early.
void GEFuenteFNC::Libera() {
    for (GEBitmapRLE* im : imagenes) delete im;
    imagenes.clear();
    delete paleta;
    paleta = nullptr;
    GEFuente::Libera();
}

// Takes no colour, since the glyph is drawn through the font's own palette. Codes without a glyph
// or an image draw nothing.
void GEFuenteFNC::DrawGlifoColor(GEAreaDibujo& area, uint32_t codigo, int32_t x, int32_t y, ModoDibujo modo) const {
    if (!cargada) return;
    const GEGlifo* g = GetGlifo(codigo);
    if (!g || !g->tieneImagen) return;
    size_t i = mapa[codigo & 0xFF];
    if (i >= imagenes.size() || !imagenes[i]) return;
    area.DrawBitmap(x, y, imagenes[i], int32_t((modo >> 4) & 1), paleta, modo, 32, nullptr, 0, 1.0f);
}

// ".BFT": the shared data block.
int GEFuenteBFT::LeeGlifos(LectorBytes& r, int32_t tamano) {
    if (tamano < 0 || size_t(tamano) > r.Restante()) return 1;
    // The offsets that LeeCabeceraDoble stored were checked against this same size, so the tables
    // and the block must be replaced together.
    BufferGlifosDobles.assign(r.Actual(), r.Actual() + tamano);
    HayBufferDoble = true;
    r.Salta(size_t(tamano));
    return 0;
}

// Returns the start of the glyph's three leading bytes, with its rows after them, or null for a
// code without a glyph. The pointer refers to the shared block and dies when the last double-byte
// font is released.
const uint8_t* GEFuenteBFT::GetGlifoDoble(uint32_t codigo) const {
    const auto& bloque = TablaByteInicial[(codigo >> 8) & 0xFF];
    if (!bloque || !HayBufferDoble) return nullptr;
    int32_t o = bloque[codigo & 0xFF];
    if (o < 0 || int64_t(o) + 3 > int64_t(BufferGlifosDobles.size())) return nullptr;
    return BufferGlifosDobles.data() + o;
}

void GEFuenteBFT::DrawFilaGlifo(uint32_t codigo, int32_t fila, uint16_t* destino, int32_t cuenta, int32_t salto,
                                uint16_t color, ModoDibujo) const {
    const uint8_t* g = GetGlifoDoble(codigo);
    if (!g || fila < 0 || salto < 0) return;
    // The third leading byte is the number of bytes per row; 2 gives 16 columns.
    const int64_t bytesFila = g[2];
    const int64_t resto = int64_t(BufferGlifosDobles.data() + BufferGlifosDobles.size() - g);
    // A row past the data block is background.
    if (3 + (int64_t(fila) + 1) * bytesFila > resto) return;
    const uint8_t* p = g + 3 + fila * bytesFila;
    for (int32_t i = 0; i < cuenta; i++) {
        // Bits run from the highest down, and a clear bit is ink: column 3 tests 0x10 of the first
        // byte. Ink replaces the pixel outright, whatever the drawing mode.
        int64_t bit = int64_t(salto) + i;
        if (bit >= bytesFila * 8) break;
        if (!(p[bit >> 3] & (0x80 >> (bit & 7)))) destino[i] = color;
    }
}

// Chooses the font class by extension, in capitals or small letters; a null path, a missing dot or
// another extension gives null. The caller owns the result.
GEFuente* CargaFuente(const char* ruta) {
    if (!ruta) return nullptr;
    const char* punto = std::strrchr(ruta, '.');
    if (!punto) return nullptr;
    std::string ext = MayusculasAscii(punto);
    GEFuente* f = nullptr;
    bool doble = false;
    if (ext == ".FNM")
        f = new GEFuenteFNM;
    else if (ext == ".FNC")
        f = new GEFuenteFNC;
    else if (ext == ".BFT") {
        f = new GEFuenteBFT;
        doble = true;
    } else
        return nullptr;
    // The result is not passed on: a file that cannot be read or is rejected still yields a font
    // object, in the state Carga leaves it.
    f->Carga(ruta, doble);
    return f;
}
