// Writers of the manual, notebook, collection and help data.
#include "ConstructorDatos/EscritorManual.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

namespace {

// Builds the demo's manual, notebook, collection and help data in memory and writes it below a
// folder. The graphics functions draw indexed images with the values of this enum and hand them to
// EscribeGrl with the palette from Paleta, while the text functions return complete file contents.
// EscribeManualDemo runs the builders and writes each result, and is reached through the "manual"
// order or the registered demo step. The values here are row numbers in Paleta's colour table, so
// both must change together. Texts and graphics refer to each other by image and page names that
// have to match exactly.
enum : uint8_t {
    TRANSPARENTE = 0,
    PAPEL = 1,
    TINTA = 2,
    BORDE = 3,
    BOTON = 4,
    VERDE = 5,
    ROJO = 6,
    AGUA = 7,
    TIERRA = 8
};

// The rows follow the enum's order: row 1 is PAPEL's cream, row 5 VERDE's green. The count is
// taken from the array, so a new colour needs one row here and the enum value of the same
// position.
PaletaGrl Paleta(const char* nombre) {
    const uint8_t colores[][3] = {{0, 0, 0},     {236, 226, 196}, {30, 30, 40},   {120, 90, 50}, {170, 140, 90},
                                  {40, 160, 60}, {200, 40, 30},   {60, 110, 170}, {150, 130, 90}};
    return PaletaGrlDeColores(nombre, colores, sizeof colores / sizeof colores[0]);
}

// The face is filled with BOTON and the text drawn in TINTA; GrlColeccionarioDemo depends on these
// being different indices when it recolours the face alone.
ImagenGrl Boton(const char* nombre, const char* texto, int32_t ancho) {
    ImagenGrl im = MarcoGrl(nombre, ancho, 20, BOTON, BORDE, 1);
    EscribeTextoGrl(im, texto, TINTA, 1, 0, 0);
    return im;
}

// Repeats the 17-word list until n words are joined by single blanks, so word 18 is "the" again.
// Zero gives an empty string. The words hold no quotes, which lets TextoManualDemo wrap the result
// in quotes as it is.
std::string Palabras(int n) {
    static const char* const kPalabras[] = {"the",    "harbour", "patrol", "walks", "past",  "the",
                                            "cranes", "while",   "your",   "squad", "waits", "in",
                                            "the",    "shadows", "for",    "a",     "gap"};
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += kPalabras[size_t(i) % (sizeof kPalabras / sizeof kPalabras[0])];
    }
    return s;
}

} // namespace

// A page runs from its name line to ENDTOKEN. The word after TEXTFMT names the page to open, with
// "----" where there is none, so CONTROLES, PATRULLAS and SECRETO must be spelled alike in the
// index and at the head of their pages. BOTIQUIN is deliberately absent from the index entries,
// and the GFX line takes ESCUDO from the images of GrlManualDemo.
std::string TextoManualDemo() {
    std::string t;
    t += "MENUPRIN\n";
    t += "TEXTFMT ---- 0 1\n\"Manual de campo\"\nENDTEXTFMT\n";
    t += "TEXTFMT CONTROLES 3 0\n\"Controls\"\nENDTEXTFMT\n";
    t += "TEXTFMT PATRULLAS 4 0\n\"Patrols\"\nENDTEXTFMT\n";
    t += "TEXTFMT SECRETO 5 0\n\"Sealed orders\"\nENDTEXTFMT\n";
    t += "GFX ---- ESCUDO MANUAL.GRL 120 200\n";
    t += "ENDTOKEN\n\n";
    t += "CONTROLES\n";
    t += "TEXTFMT ---- 1 0\n\"Open this manual with\" #key AYUDA \" and pause the game with\"\n";
    t += "#key PAUSA \".\"\n\"Left and Right turn the pages.\"\nENDTEXTFMT\n";
    t += "TEXTFMT MENUPRIN 0 0\n\"Back to the index\"\nENDTEXTFMT\n";
    t += "ENDTOKEN\n\n";
    t += "PATRULLAS\n";
    // 270 filler words in two quoted strings give this page its length; shortening them may leave
    // it fitting without a split.
    t += "TEXTFMT ---- 1 0\n\"" + Palabras(150) + "\"\n\"" + Palabras(120) + "\"\nENDTEXTFMT\n";
    t += "ENDTOKEN\n\n";
    t += "SECRETO\nBLOQUEA\n";
    t += "TEXTFMT ---- 1 1\n\"Sealed orders: read them to the end.\"\nENDTEXTFMT\n";
    t += "ENDTOKEN\n\n";
    // The help pointer's page for a first-aid kit.
    t += "BOTIQUIN\n";
    t += "TEXTFMT ---- 1 0\n\"A first-aid kit heals a wounded man; each kit holds a few doses.\"\nENDTEXTFMT\n";
    t += "ENDTOKEN\n";
    return t;
}

// Pixels are stored row by row, so y * width + 200 paints column 200, the middle of the 400-pixel
// background, on every row. The spine has to be drawn before push_back, which stores a copy.
// ESCUDO is the image that the index page of TextoManualDemo places.
std::vector<uint8_t> GrlManualDemo() {
    std::vector<ImagenGrl> im;
    ImagenGrl fondo = MarcoGrl("MANUAL", 400, 300, PAPEL, BORDE, 3);
    // The notebook's spine between its two pages.
    for (int32_t y = 0; y < fondo.alto; ++y) fondo.indices[size_t(y) * size_t(fondo.ancho) + 200] = BORDE;
    im.push_back(fondo);
    im.push_back(Boton("Boton_Anterior", "<", 20));
    im.push_back(Boton("Boton_Siguiente", ">", 20));
    im.push_back(Boton("Boton_Mission", "MISSION", 64));
    im.push_back(Boton("Boton_MenuPrincipal", "INDEX", 48));
    ImagenGrl ok = MarcoGrl("Ok", 12, 12, VERDE, VERDE, 1);
    im.push_back(ok);
    ImagenGrl apuntador = MarcoGrl("APUNTADOR", 8, 8, ROJO, ROJO, 1);
    im.push_back(apuntador);
    ImagenGrl escudo = MarcoGrl("ESCUDO", 40, 40, TIERRA, BORDE, 2);
    im.push_back(escudo);
    return EscribeGrl({Paleta("Manual")}, im);
}

// SALIDA_PUERTO, named by the first objective, is the page that ObjetivosPuertoDemo defines;
// rename it in both places.
std::string LibretaPuertoDemo() {
    return R"(# The harbour's objective notebook.
[
  .NOMBRE_MISION PUERTO
  .TIENE_TEXTOS_ESPECIFICOS 1
  .LIBRETA (
    [ .FACTOR 0.25 .OFFSETX 20 .OFFSETY 30 ]
    [ .FACTORX 0.2 .FACTORY 0.3 ]
    [ .FACTOR 0.25 ]
    [ .FACTOR 0.25 ]
  )
  .BRIEFING (
    [ .NOMBRE SALIR .FLITXT SALI .TEXTO_EXPLICATIVO SALIDA_PUERTO .POSMAPA ( 230 0 430 )
      .INFOVISORPRINCIPAL [ .ESCENARIO PUERTO1 .POS ( 230 430 0 ) .CAMARA 0 ]
      .TARGET [ .ESCENARIO PUERTO1 .POS ( 230 430 0 ) ] ]
    [ .NOMBRE OBOT .FLITXT OBOT
      .INFOVISORPRINCIPAL [ .ESCENARIO PUERTO1 .POS ( 650 250 0 ) ] ]
    [ .NOMBRE PPUE .FLITXT PPUE ]
  )
])";
}

// \xE1 is the single Latin-1 byte for an accented a, not a UTF-8 pair. A hex escape takes in every
// hex digit that follows, and it ends here only because "r" is not one; before a letter from a to
// f the literal would have to be split.
std::string ObjetivosPuertoDemo() {
    return "SALIDA_PUERTO\nTEXTFMT ---- 1 0\n\"El puente cruza la d\xE1rsena hasta la orilla norte. La patrulla "
           "ronda el patio del cuartel: cruza sin que te vean.\"\nENDTEXTFMT\nENDTOKEN\n";
}

// Water covers rows 70 to 108 and columns 1 to 148 of the 150 x 110 map. Both loops stop one short
// of the edge so that the one-pixel border survives.
std::vector<uint8_t> GrlMapaPuertoDemo() {
    ImagenGrl mapa = MarcoGrl("Manual_Libreta_000", 150, 110, TIERRA, BORDE, 1);
    // The water along the quay.
    for (int32_t y = 70; y < mapa.alto - 1; ++y)
        for (int32_t x = 1; x < mapa.ancho - 1; ++x) mapa.indices[size_t(y) * size_t(mapa.ancho) + size_t(x)] = AGUA;
    return EscribeGrl({Paleta("Mapa")}, {mapa});
}

std::vector<uint8_t> GrlColeccionarioDemo() {
    std::vector<ImagenGrl> im;
    im.push_back(MarcoGrl("COLECCIONARIO", 480, 360, PAPEL, BORDE, 3));
    im.push_back(Boton("Boton_Anterior", "<", 24));
    im.push_back(Boton("Boton_Siguiente", ">", 24));
    ImagenGrl a = Boton("Boton_Anterior_Iluminado", "<", 24);
    ImagenGrl s = Boton("Boton_Siguiente_Iluminado", ">", 24);
    // Only pixels with the BOTON index turn green; the border and the arrow have other indices and
    // stay as drawn. The lit buttons therefore keep the size and shape of the plain ones.
    for (uint8_t& i : a.indices) i = i == BOTON ? uint8_t(VERDE) : i;
    for (uint8_t& i : s.indices) i = i == BOTON ? uint8_t(VERDE) : i;
    im.push_back(a);
    im.push_back(s);
    return EscribeGrl({Paleta("Coleccionario")}, im);
}

// The image names are those in the .BITMAP fields of SeccionColeccionarioDemo, which also names
// the file that EscribeManualDemo gives this library.
std::vector<uint8_t> GrlTrozosDemo() {
    return EscribeGrl({Paleta("Trozos")},
                      {MarcoGrl("ANCLA", 48, 48, BORDE, TINTA, 2), MarcoGrl("BRUJULA", 48, 48, AGUA, TINTA, 2),
                       MarcoGrl("FAROL", 48, 48, ROJO, TINTA, 2)});
}

// Returns just the section's text for a mission file; EscribeManualDemo does not write it. The
// piece IDs run on across the pages, 1 and 2 on the first and 3 on the second.
std::string SeccionColeccionarioDemo() {
    return R"(.COLECCIONARIO [
    .FONDO COLECCIONARIO
    .FICHERO_GRAFICOS TROZOS_PUERTO.GRL
    .PAGINAS (
      [ .TROZOS ( [ .ID 1 .BITMAP ANCLA .COORDENADAS_PANTALLA ( 80 120 ) ]
                  [ .ID 2 .BITMAP BRUJULA .COORDENADAS_PANTALLA ( 300 120 ) ] ) ]
      [ .TROZOS ( [ .ID 3 .BITMAP FAROL .COORDENADAS_PANTALLA ( 200 160 ) ] ) ]
    )
  ])";
}

std::vector<uint8_t> EscribeJpeg(int32_t ancho, int32_t alto, const std::vector<uint8_t>& rgb, int calidad) {
    // The buffer must hold exactly three bytes per pixel without row padding, since the rows are
    // addressed by that stride below. For 640 x 480 that is 921600 bytes.
    if (ancho <= 0 || alto <= 0 || rgb.size() != size_t(ancho) * size_t(alto) * 3) return {};
    jpeg_compress_struct c{};
    jpeg_error_mgr error{};
    // The error handler must be in place before jpeg_create_compress, which can already report
    // errors through it.
    c.err = jpeg_std_error(&error);
    jpeg_create_compress(&c);
    // With a null pointer and zero size, jpeg_mem_dest makes libjpeg allocate and grow the buffer
    // itself. Pointer and size are final only after jpeg_finish_compress.
    unsigned char* salida = nullptr;
    unsigned long tamano = 0;
    jpeg_mem_dest(&c, &salida, &tamano);
    c.image_width = JDIMENSION(ancho);
    c.image_height = JDIMENSION(alto);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also load standard
    // quantisation tables, so the quality must be set afterwards. TRUE in jpeg_set_quality keeps
    // table entries within the 8 bits baseline JPEG allows.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, calidad, TRUE);
    jpeg_start_compress(&c, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop has no counter of its own. The
    // const_cast only satisfies the library's type, as the row is read and not changed.
    while (c.next_scanline < c.image_height) {
        JSAMPROW fila = const_cast<JSAMPROW>(rgb.data() + size_t(c.next_scanline) * size_t(ancho) * 3);
        jpeg_write_scanlines(&c, &fila, 1);
    }
    jpeg_finish_compress(&c);
    // The bytes are copied out before the buffer goes away. jpeg_destroy_compress does not release
    // memory obtained through jpeg_mem_dest, hence the separate free.
    std::vector<uint8_t> datos(salida, salida + tamano);
    jpeg_destroy_compress(&c);
    std::free(salida);
    return datos;
}

std::vector<uint8_t> JpegAyudaDemo() {
    const int32_t w = 640, h = 480;
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
            // An 8-pixel frame surrounds a gradient that stays well inside a byte: at y = 471 red
            // is 20 + 58 = 78, at x = 631 green is 40 + 39 = 79.
            bool marco = x < 8 || y < 8 || x >= w - 8 || y >= h - 8;
            p[0] = marco ? 200 : uint8_t(20 + y / 8);
            p[1] = marco ? 180 : uint8_t(40 + x / 16);
            p[2] = marco ? 120 : 90;
        }
    return EscribeJpeg(w, h, rgb);
}

int EscribeManualDemo(const std::string& dir) {
    // An empty buffer counts as a failed write, so a builder that produced nothing leaves no empty
    // file and still shows in the result.
    auto escribe = [&](const std::string& ruta, const std::vector<uint8_t>& d) {
        return !d.empty() && EscribeFicheroDatos(dir + "/" + ruta, d.data(), d.size());
    };
    bool ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/MANUAL.TXT", TextoManualDemo());
    // The write stands before "&& ok" so that it runs even after an earlier failure; swapping the
    // operands would skip the remaining files. One failure is enough to make the function return
    // 1.
    ok = escribe("DATA/INTERFAZ/MANUAL.GRL", GrlManualDemo()) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/MISIONES/PUERTO/LIBRETA.TXT", LibretaPuertoDemo()) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/MISIONES/PUERTO/PUERTO_Objetivos.txt", ObjetivosPuertoDemo()) && ok;
    ok = escribe("DATA/INTERFAZ/Manual_libreta_000_PUERTO.GRL", GrlMapaPuertoDemo()) && ok;
    ok = escribe("DATA/INTERFAZ/COLECCIONARIO.GRL", GrlColeccionarioDemo()) && ok;
    ok = escribe("DATA/INTERFAZ/TROZOS_PUERTO.GRL", GrlTrozosDemo()) && ok;
    ok = escribe("DATA/MENUS/AYUDA.JPG", JpegAyudaDemo()) && ok;
    return ok ? 0 : 1;
}

namespace {

// The arguments start after the order's name, so argv[0] is DIR. Returns 2 for wrong usage and 1
// for a failed write.
int OrdenManual(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos manual DIR\n");
        return 2;
    }
    if (EscribeManualDemo(argv[0]) != 0) {
        std::fprintf(stderr, "kstv2datos: cannot write the manual data below %s\n", argv[0]);
        return 1;
    }
    return 0;
}

// The constants exist for their initialisers, which register the order and the demo step during
// static initialisation, without a call from elsewhere.
const bool g_orden =
    RegistraOrdenDatos({"manual",
                        "DIR: writes the manual texts and graphics, the harbour's notebook, the collection's graphics "
                        "and the help picture below DIR",
                        OrdenManual});
const bool g_paso = RegistraPasoDemo({"manual, notebook, collection and help", 60, EscribeManualDemo});

} // namespace
