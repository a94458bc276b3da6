// The campaign missions' initial briefings, written from each mission's own texts.
#include "ConstructorDatos/EscritorBriefingMision.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/EscritorMisiones.h"
#include "ConstructorDatos/Ordenes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Builds a mission's briefing from files already on disk. EscribeBriefingMision refreshes the
// string table, reads it back, draws the pages as palette-indexed 640 by 480 images, and writes
// them as BRIEFING.GRL along with a script that shows them. It edits the mission file last, so
// that it names that script. Script and library are tied together by image names alone (PAGINA1
// onwards, PLANO, MAPA, OBJETIVOS), so a name changed in one must change in the other. The step
// registered at the end runs this over the campaign list.
constexpr int kMaxPaginas = 9;
constexpr int32_t kAncho = 640, kAlto = 480, kMargen = 40;
// Palette places, in the same order as the table in PaletaBriefing. Place 0 has no name here
// because Mapa leaves it as the transparent one. PRIMER_COLOR_PLANO comes out as 8, the first
// place after the fixed colours, so a new fixed colour goes before it and also needs its row in
// that table.
enum : uint8_t { FONDO = 1, MARCO, TINTA, TITULO, MARCA, BANDA, AZUL, PRIMER_COLOR_PLANO };

// Binary mode keeps "\r\n" as it stands, which matters because the callers write much of this text
// back. An empty file still counts as read; false means that it could not be opened.
bool LeeTexto(const std::string& ruta, std::string& texto) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return false;
    texto.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// The pages' colours, then the plan's cell colours from PRIMER_COLOR_PLANO on.
PaletaGrl PaletaBriefing(const std::vector<uint32_t>& plano) {
    // Row n is the colour of the enum value n: row 5 is MARCA's red and row 7 is AZUL's blue. A
    // row missing here would shift the colours after it.
    static const uint8_t colores[][3] = {{0, 0, 0},      {24, 32, 40},  {150, 130, 90}, {230, 225, 205},
                                         {250, 200, 80}, {230, 40, 30}, {10, 14, 18},   {60, 150, 255}};
    PaletaGrl p = PaletaGrlDeColores("BRIEFING", colores, sizeof colores / sizeof colores[0]);
    // Unpacks 0xRRGGBB with shifts of 16, 8 and 0: 0x3C96FF becomes 60, 150, 255. The first plan
    // colour lands in place 8, bytes 24 to 26. The bound of 256 keeps a long list from running
    // past the last palette place.
    for (size_t i = 0; i < plano.size() && PRIMER_COLOR_PLANO + i < 256; ++i)
        for (size_t k = 0; k < 3; ++k) p.rgb[3 * (PRIMER_COLOR_PLANO + i) + k] = uint8_t(plano[i] >> (16 - 8 * k));
    return p;
}

// Words cut into lines of at most "columnas" characters.
std::vector<std::string> Parte(const std::string& texto, size_t columnas) {
    std::vector<std::string> lineas;
    std::istringstream palabras(texto);
    std::string palabra, linea;
    while (palabras >> palabra) {
        // The 1 is the space that would join the word on. With 10 columns, "uno dos tres" gives
        // "uno dos" (7 characters), and since 7 + 1 + 4 is over 10, "tres" starts the next line. A
        // word longer than the limit is not cut: it takes a line to itself and sticks out.
        if (!linea.empty() && linea.size() + 1 + palabra.size() > columnas) {
            lineas.push_back(linea);
            linea.clear();
        }
        linea += (linea.empty() ? "" : " ") + palabra;
    }
    // The last line is still pending when the words run out. An empty text adds nothing here and
    // so gives no lines at all.
    if (!linea.empty()) lineas.push_back(linea);
    return lineas;
}

// A caption whose left edge is at x (EscribeTextoGrl centres, so the shift is worked out here).
void TextoEn(ImagenGrl& im, const std::string& s, uint8_t tinta, int32_t escala, int32_t x, int32_t y) {
    // A character is 8 by 16 pixels before scaling. "Meta" at scale 1 is 32 wide, so centred on a
    // 640 page it would start at 304; asking for x = 40 gives a shift of 40 - 304 = -264. The size
    // counts bytes, which works because the texts are Windows-1252, one byte a letter.
    const int32_t ancho = int32_t(s.size()) * 8 * escala, alto = 16 * escala;
    EscribeTextoGrl(im, s.c_str(), tinta, escala, x - (im.ancho - ancho) / 2, y - (im.alto - alto) / 2);
}

// Common base of the text, plan and objectives pages. The title is 32 pixels high from y = 30, the
// rule lies under it on row 70, and callers start their content at y = 100 to clear both.
ImagenGrl Pagina(const char* nombre, const std::string& titulo) {
    ImagenGrl p = MarcoGrl(nombre, kAncho, kAlto, FONDO, MARCO, 4);
    TextoEn(p, titulo, TITULO, 2, kMargen, 30);
    for (int32_t x = kMargen; x < kAncho - kMargen; ++x) p.indices[size_t(70) * size_t(kAncho) + size_t(x)] = MARCO;
    return p;
}

// Lines from y on, each "escala" times the built-in character's height apart; returns the next y.
int32_t Lineas(ImagenGrl& p, const std::vector<std::string>& lineas, int32_t x, int32_t y) {
    for (const std::string& l : lineas) {
        // Lines that would start below y = 440 are dropped without notice. Starting at 100 with a
        // step of 20, a page holds 18 lines, the last one at 440.
        if (y > kAlto - 40) break;
        TextoEn(p, l, TINTA, 1, x, y);
        y += 20;
    }
    return y;
}

// The mission's own view between two bands: the title above, how to start below; the rest is
// transparent so the mission shows through.
ImagenGrl Mapa(const std::string& titulo) {
    ImagenGrl p;
    p.nombre = "MAPA";
    p.ancho = kAncho;
    p.alto = kAlto;
    // Index 0 over the whole image is what makes the middle transparent; only the bands are
    // painted afterwards.
    p.indices.assign(size_t(kAncho) * size_t(kAlto), 0);
    for (int32_t y = 0; y < kAlto; ++y)
        for (int32_t x = 0; x < kAncho; ++x) {
            uint8_t& c = p.indices[size_t(y) * size_t(kAncho) + size_t(x)];
            // The bands are rows 0 to 55 and 424 to 479. Both captions must stay within them: the
            // title covers rows 12 to 43 and the hint rows 440 to 455.
            if (y < 56 || y >= kAlto - 56) c = BANDA;
        }
    TextoEn(p, titulo, TITULO, 2, kMargen, 12);
    TextoEn(p, "Pulsa Escape para empezar la misi\xF3n", TINTA, 1, kMargen, kAlto - 40);
    return p;
}

// Points off the image are dropped, so crosses and plan cells near an edge need no clipping of
// their own.
void Punto(ImagenGrl& p, int32_t x, int32_t y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < p.ancho && y < p.alto) p.indices[size_t(y) * size_t(p.ancho) + size_t(x)] = c;
}

// A mark as the in-mission briefing draws one: two diagonals of 32 pixels crossing at (x, y), here
// two pixels thick.
void Cruz(ImagenGrl& p, int32_t x, int32_t y, uint8_t c) {
    // Both diagonals are drawn in one pass, one going down and the other up as d grows. The second
    // pixel goes to the right, so a cross covers x - 16 to x + 17.
    for (int32_t d = -16; d <= 16; ++d)
        for (int32_t g = 0; g < 2; ++g) {
            Punto(p, x + d + g, y + d, c);
            Punto(p, x + d + g, y - d, c);
        }
}

// The plan page: the map north up on the left, each cell in its colour, the goal's cells outlined,
// the marks on it, and what they mean on the right. The cell colours take the palette's places
// from PRIMER_COLOR_PLANO on, in "colores".
ImagenGrl PaginaPlano(const std::string& titulo, const PlanoBriefing& plano, std::vector<uint32_t>& colores) {
    ImagenGrl p = Pagina("PLANO", titulo);
    // At least one column and one row, so that an empty plan does not divide by zero below.
    const int32_t columnas = std::max(1, plano.columnas), filas = std::max(1, plano.filas);
    // The largest whole-pixel cell that fits the plan in 300 by 330. A map of 20 columns and 15
    // rows gets min(15, 22) = 15, a plan of 300 by 225. The lower limit of 1 keeps a very wide or
    // tall map visible, though it may then exceed that space.
    const int32_t celda = std::max(1, std::min(300 / columnas, 330 / filas)), x0 = kMargen, y0 = 100;
    // Gives a colour its palette place, reusing the place of an equal colour and appending a new
    // one otherwise. The position in "colores" fixes the place (entry 0 is place 8), so the list
    // must reach PaletaBriefing in this order. After 248 different colours the places up to 255
    // are used up and further ones are drawn in MARCO.
    auto IndiceColor = [&](uint32_t c) {
        for (size_t i = 0; i < colores.size(); ++i)
            if (colores[i] == c) return uint8_t(PRIMER_COLOR_PLANO + i);
        if (PRIMER_COLOR_PLANO + colores.size() > 255) return uint8_t(MARCO);
        colores.push_back(c);
        return uint8_t(PRIMER_COLOR_PLANO + colores.size() - 1);
    };
    // Cells outside the map, or past the end of "meta", count as not being goal. The outline test
    // below can therefore ask for neighbours at row -1 or column -1, and a goal touching the map's
    // edge is outlined there too.
    auto Meta = [&](int32_t f, int32_t c) {
        return f >= 0 && c >= 0 && f < filas && c < columnas && size_t(f * columnas + c) < plano.meta.size() &&
               plano.meta[size_t(f * columnas + c)];
    };
    for (int32_t f = 0; f < filas; ++f)
        for (int32_t c = 0; c < columnas; ++c) {
            const size_t i = size_t(f * columnas + c);
            // A cell with no colour in the plan is drawn black. Row 0 is the northern one and goes
            // at the top, so rows need no flipping here.
            const uint8_t color = IndiceColor(i < plano.colores.size() ? plano.colores[i] : 0);
            for (int32_t y = 0; y < celda; ++y)
                for (int32_t x = 0; x < celda; ++x) {
                    // The goal's edge against other cells, two pixels wide.
                    const bool borde =
                        Meta(f, c) && ((y < 2 && !Meta(f - 1, c)) || (y >= celda - 2 && !Meta(f + 1, c)) ||
                                       (x < 2 && !Meta(f, c - 1)) || (x >= celda - 2 && !Meta(f, c + 1)));
                    Punto(p, x0 + c * celda + x, y0 + f * celda + y, borde ? uint8_t(TITULO) : color);
                }
        }
    // World y grows to the north and image y downwards, hence the subtraction from the number of
    // rows. With a side of 40, 10 rows and cells of 15 pixels, the point (100, 100) is 2.5 cells
    // in: x = 40 + 37 = 77 and y = 100 + 112 = 212.
    auto EnPlano = [&](std::pair<float, float> w, int32_t& x, int32_t& y) {
        const float lado = float(std::max(1, plano.lado));
        x = x0 + int32_t(w.first / lado * float(celda));
        y = y0 + int32_t((float(filas) - w.second / lado) * float(celda));
    };
    // The crosses come after the cells, which would otherwise paint over them. The squad comes
    // after the guards, so blue stays on top where two marks overlap.
    for (const auto& g : plano.guardias) {
        int32_t x = 0, y = 0;
        EnPlano(g, x, y);
        Cruz(p, x, y, MARCA);
    }
    for (const auto& g : plano.grupo) {
        int32_t x = 0, y = 0;
        EnPlano(g, x, y);
        Cruz(p, x, y, AZUL);
    }
    // What the marks mean.
    const int32_t xl = x0 + columnas * celda + 40;
    Cruz(p, xl + 16, 130, AZUL);
    TextoEn(p, "Vuestro grupo", TINTA, 1, xl + 44, 122);
    Cruz(p, xl + 16, 180, MARCA);
    TextoEn(p, "Guardia", TINTA, 1, xl + 44, 172);
    // A hollow square of 28 pixels with an edge two pixels thick, in the colour and thickness of
    // the goal's outline on the plan.
    for (int32_t y = 216; y < 244; ++y)
        for (int32_t x = xl + 2; x < xl + 30; ++x)
            if (y < 218 || y >= 242 || x < xl + 4 || x >= xl + 28) Punto(p, x, y, TITULO);
    TextoEn(p, "Meta", TINTA, 1, xl + 44, 222);
    return p;
}

// The briefing texts of the demo's missions, written into each mission's string table (Windows-1252:
// \xE1 a acute, \xE9 e acute, \xED i acute, \xF3 o acute, \xFA u acute, \xF1 n tilde).
struct TextosBriefing {
    const char* mision;
    std::vector<std::pair<const char*, const char*>> textos;
};

const std::vector<TextosBriefing>& TextosBriefingDemo() {
    // A \x escape takes in as many hexadecimal digits as follow it, so a literal must be split
    // when the next letter is one of a to f, as "esp\xED" and "a desembarcan" are. Each text is
    // one line of the table: a line break inside would cut it short. Pages are numbered from BRF1
    // without gaps.
    static const std::vector<TextosBriefing> t = {
        {"PUERTO",
         {{"BRFT", "El puerto"},
          {"BRF1", "Medianoche en el puerto. El comando y la esp\xED"
                   "a desembarcan en el muelle este, junto al "
                   "almac\xE9n. Nadie sabe a\xFAn que est\xE1is aqu\xED."},
          {"BRF2", "Una patrulla de cinco hombres ronda el patio del cuartel y un centinela vigila el muelle "
                   "oeste. Moveos cuando no miren: si os ven, dar\xE1n la alarma y la guarnici\xF3n "
                   "entera os buscar\xE1."},
          {"BRF3", "El puente cruza la d\xE1rsena hasta la orilla norte. El comando debe llegar all\xED. Si "
                   "pod\xE9is, recoged antes el botiqu\xEDn del muelle."}}},
        {"PUENTE",
         {{"BRFT", "El puente"},
          {"BRF1", "El r\xEDo separa a nuestras tropas del enemigo. Su \xFAnico puente est\xE1 volado por "
                   "el centro. El comando espera en la orilla sur, tras el muro."},
          {"BRF2", "Un guardia recorre la orilla sur. Esperad a que os d\xE9 la espalda, echaos al agua "
                   "junto al puente y nadad hasta su tramo norte: no dej\xE9is que os vea, dar\xE1 la alarma "
                   "y disparar\xE1."},
          {"BRF3", "Subid al tramo norte del puente y llegad a la esquina noreste, tras el muro de la "
                   "orilla norte."}}},
        {"FORTIN",
         {{"BRFT", "El fort\xEDn"},
          {"BRF1", "Un fort\xEDn guarda el paso de la costa. El comando espera fuera de sus muros, en un "
                   "cobertizo donde alguien dej\xF3 un uniforme de soldado enemigo."},
          {"BRF2", "Un centinela vigila la puerta del muro sur y un guardia ronda ante el fort\xEDn. A un "
                   "soldado de uniforme solo lo reconocen de muy cerca: ponte el uniforme y cruza la puerta "
                   "ante el centinela cuando el guardia os d\xE9 la espalda."},
          {"BRF3", "Rodead la pantalla del patio y llegad a su esquina noreste sin dar la alarma."}}},
        {"NIEVE",
         {{"BRFT", "El campamento"},
          {"BRF1", "Un campamento de tiendas rodea un estanque helado. Nieva. El comando espera al oeste, con "
                   "su cuchillo."},
          {"BRF2", "Un oficial enemigo vigila el este, de espaldas a vuestra tienda. Acercaos por detr\xE1s y "
                   "matadlo con el cuchillo sin que nadie os vea."},
          {"BRF3", "Despu\xE9s subid por el lado oeste mientras el guardia va hacia el este y llegad a la "
                   "espalda de la tienda de la radio."}}},
    };
    return t;
}

// Sets the mission's briefing texts in its string table, in place of any it had.
bool PonTextosBriefing(const std::string& dir, const std::string& mision) {
    const TextosBriefing* propios = nullptr;
    for (const TextosBriefing& t : TextosBriefingDemo())
        if (mision == t.mision) propios = &t;
    // A mission with no texts here keeps its table as it is, and that is not a failure.
    if (!propios) return true;
    const std::string ruta = dir + "/DATA/MISIONES/" + mision + "/" + mision + ".STR";
    std::string texto, salida;
    if (!LeeTexto(ruta, texto)) return false;
    std::istringstream f(texto);
    std::string linea;
    // getline leaves the '\r' on the line, so putting back "\n" restores the original ending.
    // Dropping whatever starts with "BRF" means that running the step again replaces the texts
    // instead of piling them up.
    while (std::getline(f, linea))
        if (linea.compare(0, 3, "BRF") != 0) salida += linea + "\n";
    // Identifier of four characters, one space, text: the shape LeeCadenasMision looks for when
    // the table is read back.
    for (const auto& [id, t] : propios->textos) salida += std::string(id) + " " + t + "\r\n";
    return EscribeFicheroDatos(ruta, salida);
}

// The first entry wins if an identifier is repeated. The result points into the vector, so it is
// valid only while the vector lives and is not changed.
const std::string* Busca(const std::vector<std::pair<std::string, std::string>>& cadenas, const std::string& id) {
    for (const auto& c : cadenas)
        if (c.first == id) return &c.second;
    return nullptr;
}

// Rewrites the mission file's initial briefing to the mission's own script.
bool NombraBriefing(const std::string& rutaMision, const std::string& mision, std::string& texto) {
    const std::string clave = ".INICIAL ";
    // Replaces the first ".INICIAL " value in the file, up to the next blank or "]". For FORTIN,
    // ".INICIAL PUERTO_BRF.MSB .PREVIEW" becomes ".INICIAL FORTIN_BRF.MSB .PREVIEW"; the lengths
    // need not match. With no such key, or no end to the value, nothing is written and the caller
    // reports failure.
    const size_t i = texto.find(clave);
    if (i == std::string::npos) return false;
    const size_t inicio = i + clave.size(), fin = texto.find_first_of(" \t\r\n]", inicio);
    if (fin == std::string::npos) return false;
    texto.replace(inicio, fin - inicio, mision + "_BRF.MSB");
    return EscribeFicheroDatos(rutaMision, texto);
}

} // namespace

std::vector<std::pair<std::string, std::string>> LeeCadenasMision(const std::string& dir, const std::string& mision) {
    std::vector<std::pair<std::string, std::string>> cadenas;
    std::string texto;
    // A table that cannot be read gives the same empty list as one with no entries.
    if (!LeeTexto(dir + "/DATA/MISIONES/" + mision + "/" + mision + ".STR", texto)) return cadenas;
    std::istringstream f(texto);
    std::string linea;
    while (std::getline(f, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        // "BRFT El puerto" splits into "BRFT" and "El puerto". Lines without a space in the fifth
        // place, or with nothing after it, are skipped.
        if (linea.size() > 5 && linea[4] == ' ') cadenas.emplace_back(linea.substr(0, 4), linea.substr(5));
    }
    return cadenas;
}

std::vector<std::string> NombresObjetivosMision(const std::string& textoMision, const char* lista) {
    std::vector<std::string> nombres;
    // The " (" belongs to the key so that a search for OBJETIVOS does not stop at ".OBJETIVOS_SEC
    // (".
    const std::string clave = std::string(".") + lista + " (";
    const size_t i = textoMision.find(clave);
    if (i == std::string::npos) return nombres;
    // The key already took in the list's opening parenthesis, so the depth starts at 1 and the
    // scan ends when it falls to 0.
    int profundidad = 1;
    for (size_t k = i + clave.size(); k < textoMision.size() && profundidad > 0; ++k) {
        const char c = textoMision[k];
        if (c == '(') ++profundidad;
        if (c == ')') --profundidad;
        // Only names directly in the list's entries count; one inside a nested parenthesis is
        // passed over. Square brackets do not change the depth.
        if (profundidad == 1 && textoMision.compare(k, 8, ".NOMBRE ") == 0) {
            const size_t a = k + 8, b = textoMision.find_first_of(" \t\r\n]", a);
            if (b == std::string::npos) break;
            nombres.push_back(textoMision.substr(a, b - a));
        }
    }
    return nombres;
}

std::string TextoBriefingMision(const std::string& mision, int numPaginas, bool plano) {
    auto bmp = [](const std::string& nombre) {
        return "    ( STARTBMP [ .LIB BRIEFING.GRL .BMP " + nombre + " .DIRMIS 1 ] )\n";
    };
    // The Escape jump is set before the first page, so that it covers the whole script.
    std::string t = "# " + mision +
                    "'s initial briefing: its pages of text, the mission's own view and its\n"
                    "# objectives; Escape goes to the end, whose event opens the mission.\n"
                    "[\n"
                    "  .EVENTO_AL_FINALIZAR BRFN\n"
                    "  .LINEAS (\n"
                    "    ( ON_ESC_GOTO [ .ETIQ FIN ] )\n"
                    "    ( DRAWJUEGO_OFF [ .PARASIEMPRE 0 ] )\n";
    for (int i = 1; i <= numPaginas; ++i) {
        // These names must match those EscribeBriefingMision gives its text pages, which also
        // count from 1.
        t += bmp("PAGINA" + std::to_string(i));
        if (i == 1) t += "    ( STARTFADE [ .INI 1 .FIN 0 .TICKS 10 .MANTENER 0 ] )\n";
        t += "    ( WAIT [ .TIMER 125 ] )\n";
    }
    if (plano) t += bmp("PLANO") + "    ( WAIT [ .TIMER 125 ] )\n";
    // The game view is switched on under MAPA, whose middle is transparent, and off again for the
    // objectives. The lines after FIN run both at the natural end and after Escape, so the picture
    // is removed and the view is back on whichever page was showing.
    t += "    ( DRAWJUEGO_ON [ .PARASIEMPRE 0 ] )\n" + bmp("MAPA") + "    ( WAIT [ .TIMER 100 ] )\n" +
         "    ( DRAWJUEGO_OFF [ .PARASIEMPRE 0 ] )\n" + bmp("OBJETIVOS") +
         "    ( WAIT [ .TIMER 125 ] )\n"
         "    [ .ETIQ FIN ]\n"
         "    ( STOPBMP [ ] )\n"
         "    ( DRAWJUEGO_ON [ .PARASIEMPRE 0 ] )\n"
         "  )\n"
         "]\n";
    return t;
}

int EscribeBriefingMision(const std::string& dir, const std::string& mision) {
    const std::string carpeta = dir + "/DATA/MISIONES/" + mision + "/";
    std::string textoMision;
    // The texts go into the table before it is read below; the other way round, the pages would be
    // drawn from the old entries.
    if (!LeeTexto(carpeta + mision + ".MIS", textoMision) || !PonTextosBriefing(dir, mision)) return 1;
    const auto cadenas = LeeCadenasMision(dir, mision);
    const std::string* t = Busca(cadenas, "BRFT");
    // Without a "BRFT" the title falls back to the text of the table's first entry, and with an
    // empty table to the mission's name.
    const std::string titulo = t ? *t : (cadenas.empty() ? mision : cadenas.front().second);
    std::vector<ImagenGrl> imagenes;
    // 640 less two margins of 40, at 8 pixels a character: 70 columns.
    const size_t columnas = size_t(kAncho - 2 * kMargen) / 8;
    for (int i = 1; i <= kMaxPaginas; ++i) {
        const std::string* texto = Busca(cadenas, "BRF" + std::to_string(i));
        // The first missing number ends the pages: with BRF1 and BRF3 but no BRF2, only one is
        // drawn.
        if (!texto) break;
        ImagenGrl p = Pagina(("PAGINA" + std::to_string(imagenes.size() + 1)).c_str(), titulo);
        Lineas(p, Parte(*texto, columnas), kMargen, 100);
        imagenes.push_back(std::move(p));
    }
    // Counted before the plan, objectives and map images join the list, since the script numbers
    // only the text pages.
    const int numPaginas = int(imagenes.size());
    // A mission on a map of its own shows its plan with the squad's start and the guards marked.
    std::vector<uint32_t> coloresPlano;
    PlanoBriefing plano;
    const bool hayPlano = PlanoMisionCampana(mision, plano);
    // Drawing the plan is what fills coloresPlano, so it has to come before the palette is built
    // for EscribeGrl. With no plan the list stays empty.
    if (hayPlano) imagenes.push_back(PaginaPlano(titulo, plano, coloresPlano));
    // The objectives page: each objective's text, found in the string table by the first four
    // letters of its entry's name.
    ImagenGrl objetivos = Pagina("OBJETIVOS", "Objetivos");
    int32_t y = 100;
    const std::pair<const char*, const char*> listas[] = {{"OBJETIVOS", nullptr},
                                                          {"OBJETIVOS_SEC", "Objetivos secundarios"}};
    for (const auto& [lista, subtitulo] : listas) {
        const std::vector<std::string> nombres = NombresObjetivosMision(textoMision, lista);
        // An empty list leaves out its subtitle too, and y does not move.
        if (nombres.empty()) continue;
        if (subtitulo) {
            // If the main objectives end at y = 140, the subtitle goes at 150 and its entries
            // start at 180.
            TextoEn(objetivos, subtitulo, TITULO, 1, kMargen, y + 10);
            y += 40;
        }
        for (const std::string& n : nombres) {
            const std::string* texto = Busca(cadenas, n.substr(0, 4));
            TextoEn(objetivos, "-", MARCA, 1, kMargen, y);
            // The text is indented 16 pixels past the dash, two characters, so it wraps at 68
            // columns instead of 70. The returned y puts the next objective below all the wrapped
            // lines. An entry without text in the table shows its own name.
            y = Lineas(objetivos, Parte(texto ? *texto : n, columnas - 2), kMargen + 16, y);
        }
    }
    imagenes.push_back(std::move(objetivos));
    imagenes.push_back(Mapa(titulo));
    const std::vector<uint8_t> grl = EscribeGrl({PaletaBriefing(coloresPlano)}, imagenes);
    bool ok = EscribeFicheroDatos(carpeta + "BRIEFING.GRL", grl.data(), grl.size());
    // Each write waits for the previous one to succeed, and the mission file comes last, so it is
    // not pointed at a script whose writing failed.
    ok = ok && EscribeFicheroDatos(dir + "/DATA/BRIEFING/" + mision + "_BRF.MSB",
                                   TextoBriefingMision(mision, numPaginas, hayPlano));
    ok = ok && NombraBriefing(carpeta + mision + ".MIS", mision, textoMision);
    if (!ok) std::fprintf(stderr, "kstv2datos: cannot write %s's briefing\n", mision.c_str());
    return ok ? 0 : 1;
}

namespace {

// Every mission of the campaign list that has its folder gets its briefing, once the missions on
// their own maps are written.
int PasoBriefingsMisiones(const std::string& dir) {
    for (const MisionEscrita& m : ListaMisionesDemo()) {
        std::ifstream f(dir + "/DATA/MISIONES/" + m.mis + "/" + m.mis + ".MIS");
        // A listed mission without its file is passed over and does not fail the step.
        if (!f) continue;
        // A mission written with no briefing (the training ground) and no texts of its own keeps none.
        const std::string texto{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        bool propios = false;
        for (const TextosBriefing& t : TextosBriefingDemo()) propios = propios || m.mis == t.mision;
        // Own texts win over an empty initial briefing. A mission without them whose file names a
        // briefing still gets one, with whatever BRF entries its table holds.
        if (!propios && texto.find(".INICIAL \"\"") != std::string::npos) continue;
        if (EscribeBriefingMision(dir, m.mis) != 0) return 1;
    }
    return 0;
}

// Initialising this constant is what registers the step; its value is not read here.
const bool g_paso = RegistraPasoDemo({"campaign missions' briefings", 101, PasoBriefingsMisiones});

} // namespace
