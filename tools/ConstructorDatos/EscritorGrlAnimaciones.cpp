// The demo's flat GRL animations and animated faces.
#include "ConstructorDatos/EscritorGrlAnimaciones.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <cmath>
#include <cstdio>

namespace {

// Draws small image libraries pixel by pixel and writes them below a directory, together with the
// animation texts, head models and aspect lists that use them. The drawing functions fill index
// buffers with the constants below, pair them with a palette in the same order and hand both to
// EscribeGrl; Escribe then stores every result under its file name. The texts find their images by
// name, and all the animations but kAnimacionGota take theirs from FARO.GRL, so renaming an image
// in GrlFaro means changing those texts too. The "animgrl" order and the demo step both end in
// Escribe.
enum : uint8_t { TRANSPARENTE = 0, TINTA = 1, LUZ = 2, HAZ = 3 };

// The rows follow the order of the constants above: TINTA is green, LUZ yellow, HAZ near white.
// Row 0 only fills the transparent index, so its black is not meant to be seen.
PaletaGrl Paleta(const char* nombre) {
    const uint8_t colores[][3] = {{0, 0, 0}, {40, 200, 60}, {255, 220, 90}, {255, 250, 200}};
    return PaletaGrlDeColores(nombre, colores, sizeof colores / sizeof colores[0]);
}

// A 32 x 32 ring with a gap at the given angle.
ImagenGrl Anillo(const char* nombre, double hueco) {
    ImagenGrl im;
    im.nombre = nombre;
    im.ancho = im.alto = 32;
    im.puntoX = im.puntoY = 16;
    im.indices.assign(32 * 32, TRANSPARENTE);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The centre 15.5 lies between the four middle pixels, which keeps the ring
            // symmetrical on an even width.
            const double dx = x - 15.5, dy = y - 15.5, r = std::sqrt(dx * dx + dy * dy);
            double d = std::fabs(std::atan2(dy, dx) - hueco);
            // Takes the short way round the circle, or a gap near the left edge would be cut at
            // the jump from π to -π. With the gap at -π and a pixel at 3.0, the difference 6.14
            // becomes 0.14 and the pixel stays empty. The gap spans 0.5 radians to each side.
            if (d > M_PI) d = 2 * M_PI - d;
            if (r >= 11.0 && r <= 15.0 && d > 0.5) im.indices[size_t(y * 32 + x)] = TINTA;
        }
    return im;
}

// A raindrop's splash, "Gota0" to "Gota2" of GOTA.GRL: a flat ring on the floor that widens and
// thins out, pale grey-blue, drawn additively so that it only lightens the floor under it.
std::vector<uint8_t> GrlGota() {
    const uint8_t colores[][3] = {{0, 0, 0}, {70, 80, 90}, {40, 46, 52}};
    std::vector<ImagenGrl> imagenes;
    for (int i = 0; i < 3; ++i) {
        ImagenGrl im;
        char nombre[8];
        std::snprintf(nombre, sizeof nombre, "Gota%d", i);
        im.nombre = nombre;
        // The three frames measure 6 x 3, 10 x 5 and 14 x 7, and the hot spot moves with the size
        // so that the ring widens about a fixed point.
        im.ancho = 6 + 4 * i;
        im.alto = 3 + 2 * i;
        im.puntoX = im.ancho / 2;
        im.puntoY = im.alto / 2;
        im.indices.assign(size_t(im.ancho * im.alto), TRANSPARENTE);
        const double rx = im.ancho / 2.0, ry = im.alto / 2.0;
        for (int y = 0; y < im.alto; ++y)
            for (int x = 0; x < im.ancho; ++x) {
                // Distance scaled by the half axes, so the rim is at 1 in every frame whatever its
                // size. The 0.5 samples pixel centres: in the first frame the corner pixel gives
                // about 1.07 and stays empty.
                const double r = std::hypot((x + 0.5 - rx) / rx, (y + 0.5 - ry) / ry);
                // The first frame is a filled drop; the later ones lose everything inside 0.6 and
                // become rings. The last frame takes the darker colour 2, which adds less light
                // and so reads as fading.
                if (r <= 1.0 && (i == 0 || r >= 0.6)) im.indices[size_t(y * im.ancho + x)] = uint8_t(i < 2 ? 1 : 2);
            }
        imagenes.push_back(std::move(im));
    }
    return EscribeGrl({PaletaGrlDeColores("GOTA", colores, 3)}, imagenes);
}

// The garage door's shutter, "PERSIANA" of GARAJE.GRL: 40 x 48 slats with a dark seam every
// sixth row, its hot spot at the bottom left, where the door's line starts on the floor.
std::vector<uint8_t> GrlGaraje() {
    ImagenGrl im;
    im.nombre = "PERSIANA";
    im.ancho = 40;
    im.alto = 48;
    // The hot spot's x stays at its default 0, which together with the last row, 47, makes the
    // bottom left corner.
    im.puntoY = 47;
    im.indices.assign(size_t(im.ancho * im.alto), TINTA);
    // The seams fall on rows 5, 11 and so on to 47, so the last one lies on the bottom row. Every
    // other pixel keeps the solid fill, and none is transparent.
    for (int y = 5; y < im.alto; y += 6)
        for (int x = 0; x < im.ancho; ++x) im.indices[size_t(y * im.ancho + x)] = LUZ;
    return EscribeGrl({Paleta("GARAJE")}, {im});
}

// The alarm beacon's glow, "LUZALARMA" of LUZALARMA.GRL: a 20 x 20 disc, white-hot at its heart and
// red at its rim; one palette row (the beacon darkens it into its pulse).
std::vector<uint8_t> GrlLuzAlarma() {
    // Same index order as the shared constants but with other colours: here TINTA is red, LUZ
    // orange and HAZ the pale heart.
    const uint8_t colores[][3] = {{0, 0, 0}, {200, 20, 10}, {255, 90, 40}, {255, 230, 200}};
    ImagenGrl im;
    im.nombre = "LUZALARMA";
    im.ancho = im.alto = 20;
    im.puntoX = im.puntoY = 10;
    im.indices.assign(20 * 20, TRANSPARENTE);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const double r = std::hypot(x - 9.5, y - 9.5);
            // Three bands around the centre 9.5: pixel (10, 10) is 0.7 away and gets HAZ, (15, 10)
            // is 5.5 away and gets LUZ, (18, 10) is 8.5 away and gets TINTA. The corners stay
            // transparent.
            if (r <= 9.5) im.indices[size_t(y * 20 + x)] = r < 3.5 ? HAZ : (r < 6.5 ? LUZ : TINTA);
        }
    return EscribeGrl({PaletaGrlDeColores("LUZALARMA", colores, 4)}, {im});
}

// Writes every file even after one has failed, and returns 1 if at least one did. A new file needs
// its write on the left of "&& ok": with ok first, an earlier failure would skip the call.
int Escribe(const std::string& dir) {
    const std::vector<uint8_t> cursor = GrlCursorMundo();
    const std::vector<uint8_t> faro = GrlFaro();
    const std::vector<uint8_t> cara = EscribeModelo(ModeloCaraDemo());
    bool ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/CURMUNDO.GRL", cursor.data(), cursor.size());
    const std::vector<uint8_t> testigo = GrlTestigo();
    ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/TESTIGO.GRL", testigo.data(), testigo.size()) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/GRL/FARO.GRL", faro.data(), faro.size()) && ok;
    const std::vector<uint8_t> garaje = GrlGaraje();
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/GRL/GARAJE.GRL", garaje.data(), garaje.size()) && ok;
    const std::vector<uint8_t> gota = GrlGota();
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/GRL/GOTA.GRL", gota.data(), gota.size()) && ok;
    const std::vector<uint8_t> baliza = GrlLuzAlarma();
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/GRL/LUZALARMA.GRL", baliza.data(), baliza.size()) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/FARO.MSB", kAnimacionFaro) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/DESTELLO.MSB", kAnimacionDestello) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/GLOWFOCO.AN2", kAnimacionBrilloFoco) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/PARAC.AN2", kAnimacionParacaidas) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/PARACSUELO.AN2", kAnimacionParacaidasSuelo) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/SOMBRAS.AN2", kAnimacionSombras) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/LPBASE.AN2", kAnimacionBaseLineaAltura) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/MINASUBMARINA.AN2", kAnimacionMinaSubmarina) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/CABLEMINA.AN2", kAnimacionCableMina) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/BOMBAHUMO.AN2", kAnimacionBoteHumo) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/GOTA.AN2", kAnimacionGota) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/LuzDetonador.an2", kAnimacionLuzDetonador) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/VALLAELEC.AN2", kAnimacionVallaElectrica) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/ALAMBRADA.AN2", kAnimacionAlambrada) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/PORTON.AN2", kAnimacionPorton) && ok;
    // The three parts of the aircraft differ only in file name and share one text.
    for (const char* parte : {"HIDROAVION_AGUA", "HIDROAVION_AGUA_ALA", "HIDROAVION_SOMBRA_AGUA"})
        ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/" + parte + ".AN2", kAnimacionAvionHuida) && ok;
    // Both propeller files carry the same text, so a change to kAnimacionHeliceHuida reaches both.
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/HIDROAVION_HELICE.AN2", kAnimacionHeliceHuida) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/HELICESAVIONHIELO.AN2", kAnimacionHeliceHuida) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/HOYO.AN2", kAnimacionHoyo) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/POLVO.AN2", kAnimacionPolvo) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/PIQUETA.AN2", kAnimacionPiqueta) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/SECUENCIAS3D.MSB", kSecuencias3dDemo) && ok;
    // The file name has to match the .ABI entry "CARA" in kSecuencias3dDemo, as CALAVERA.ABI below
    // has to match "CALAVERA".
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/ABI/CARA.ABI", cara.data(), cara.size()) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/CARA.FAC", kAspectosCaraDemo) && ok;
    const std::vector<uint8_t> calavera = EscribeModelo(ModeloCalaveraDemo());
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/ABI/CALAVERA.ABI", calavera.data(), calavera.size()) && ok;
    // The skull keeps its own bone in every aspect.
    ok = EscribeFicheroDatos(dir + "/DATA/ANIMS/CALAVERA.FAC", "[ .ASPECTOS ( [ .NOMBRE \"Normal\" ] ) ]\r\n") && ok;
    return ok ? 0 : 1;
}

// Takes exactly one argument, the target directory; any other count returns 2 and writes nothing.
int Orden(int argc, char** argv) {
    if (argc != 1) return 2;
    return Escribe(argv[0]);
}

const bool g_orden = RegistraOrdenDatos({"animgrl",
                                         "DIR: writes the world cursor, a GRL animation and its library, "
                                         "SECUENCIAS3D.MSB and its head model with its aspects below DIR",
                                         Orden});
// Registers the public wrapper defined at the end, which leads to the same Escribe as the order
// above.
const bool g_paso = RegistraPasoDemo({"GRL animations and faces", 52, EscribeGrlAnimacionesDemo});

} // namespace

// Square brackets enclose a record, round ones a list. Each inner list of .FRAMES is one frame and
// may name several images: the second frame of "GIRA" shows "Luz1" and "Haz" together. A sequence
// loops unless it says .LOOP 0. The extern declarations in the header give these constants
// external linkage, which a const at namespace scope would not have by itself.
const char* const kAnimacionFaro =
    "[ .LIBRERIA \"FARO.GRL\"\r\n"
    "  .VELAVANCE 0.5\r\n"
    "  .BLEND50 1\r\n"
    "  .ALTURA_PEGOTES 0 .NO_SOPORTA_CURVA_AMBIENTE 0 .ADITIVO 0 .SUSTRACTIVO 0 .BITMAPS_FONDO 0\r\n"
    "  .SECUENCIAS (\r\n"
    "    [ .NOMBRE \"GIRA\" .FRAMES ( ( \"Luz0\" ) ( \"Luz1\" \"Haz\" ) ( \"Luz2\" ) ) ]\r\n"
    "    [ .NOMBRE \"APAGADO\" .LOOP 0 .FRAMES ( ( \"Luz0\" ) ) ]\r\n"
    "  )\r\n"
    "]\r\n";

// A flash played once: three frames, no loop.
const char* const kAnimacionDestello = "[ .LIBRERIA \"FARO.GRL\"\r\n"
                                       "  .SECUENCIAS ( [ .NOMBRE \"DESTELLO\" .LOOP 0\r\n"
                                       "    .FRAMES ( ( \"Luz0\" ) ( \"Luz1\" ) ( \"Luz2\" ) ) ] )\r\n"
                                       "]\r\n";

// A searchlight's lens glow: one looping frame.
const char* const kAnimacionBrilloFoco = "[ .LIBRERIA \"FARO.GRL\"\r\n"
                                         "  .SECUENCIAS ( [ .NOMBRE \"BRILLO\" .FRAMES ( ( \"Luz1\" ) ) ] )\r\n"
                                         "]\r\n";

// The parachute's canopy in the air and lying on the ground, and the shadows under what flies.
const char* const kAnimacionParacaidas =
    "[ .LIBRERIA \"FARO.GRL\"\r\n"
    "  .SECUENCIAS ( [ .NOMBRE \"DOSEL\" .FRAMES ( ( \"Luz1\" ) ( \"Luz2\" ) ) ] )\r\n"
    "]\r\n";
// One image with .LOOP 0: the folded canopy has nothing to repeat.
const char* const kAnimacionParacaidasSuelo =
    "[ .LIBRERIA \"FARO.GRL\"\r\n"
    "  .SECUENCIAS ( [ .NOMBRE \"PLEGADO\" .LOOP 0 .FRAMES ( ( \"Haz\" ) ) ] )\r\n"
    "]\r\n";
// The marker at the floor end of a hanging pedestrian's height line: a two-frame pulse.
const char* const kAnimacionBaseLineaAltura =
    "[ .LIBRERIA \"FARO.GRL\"\r\n"
    "  .SECUENCIAS ( [ .NOMBRE \"BASE\" .FRAMES ( ( \"Luz0\" ) ( \"Luz1\" ) ) ] )\r\n"
    "]\r\n";
// The lit form (under a scenario's shadow lights) is the brighter disc.
const char* const kAnimacionSombras = "[ .LIBRERIA \"FARO.GRL\"\r\n"
                                      "  .SECUENCIAS ( [ .NOMBRE \"SOMBRA\" .FRAMES ( ( \"Luz0\" ) ) ]\r\n"
                                      "    [ .NOMBRE \"SOMBRAHL\" .FRAMES ( ( \"Luz2\" ) ) ] )\r\n"
                                      "]\r\n";

// The sea mine: floating, and disarmed on its tow; the cable that tows it.
const char* const kAnimacionMinaSubmarina = "[ .LIBRERIA \"FARO.GRL\"\r\n"
                                            "  .SECUENCIAS ( [ .NOMBRE \"BASE\" .FRAMES ( ( \"Luz0\" ) ) ]\r\n"
                                            "    [ .NOMBRE \"DESACTIVADA\" .FRAMES ( ( \"Luz2\" ) ) ] )\r\n"
                                            "]\r\n";
const char* const kAnimacionCableMina = "[ .LIBRERIA \"FARO.GRL\"\r\n"
                                        "  .SECUENCIAS ( [ .NOMBRE \"CABLE\" .FRAMES ( ( \"Haz\" ) ) ] )\r\n"
                                        "]\r\n";

// The smoke pot tumbling as it slides.
const char* const kAnimacionBoteHumo =
    "[ .LIBRERIA \"FARO.GRL\"\r\n"
    "  .SECUENCIAS ( [ .NOMBRE \"BOTE\" .FRAMES ( ( \"Luz1\" ) ( \"Luz2\" ) ) ] )\r\n"
    "]\r\n";

// A raindrop's splash on the floor: a ring that widens and fades, played once.
const char* const kAnimacionGota =
    "[ .LIBRERIA \"GOTA.GRL\" .ADITIVO 1\r\n"
    "  .SECUENCIAS ( [ .NOMBRE \"GOTA\" .LOOP 0 .FRAMES ( ( \"Gota0\" ) ( \"Gota1\" ) ( \"Gota2\" ) ) ] )\r\n"
    "]\r\n";

// The pliers detonator's light: lit, dark.
const char* const kAnimacionLuzDetonador =
    "[ .LIBRERIA \"FARO.GRL\"\r\n"
    "  .SECUENCIAS ( [ .NOMBRE \"LUZ\" .FRAMES ( ( \"Luz1\" ) ( \"Luz0\" ) ) ] )\r\n"
    "]\r\n";

// Intact is a single still image; the cut sequence has two frames and .LOOP 0, so it is played
// once.
const char* const kAnimacionVallaElectrica =
    "[ .LIBRERIA \"FARO.GRL\"\r\n"
    "  .SECUENCIAS ( [ .NOMBRE \"INTACTA\" .FRAMES ( ( \"Haz\" ) ) ]\r\n"
    "    [ .NOMBRE \"CORTADA\" .LOOP 0 .FRAMES ( ( \"Luz1\" ) ( \"Luz2\" ) ) ] )\r\n"
    "]\r\n";

// Built like the fence, but "ROTA" starts from "Luz0". Its second frame, number 1 counting from 0,
// is the wire lying down, so the order of the two matters.
const char* const kAnimacionAlambrada = "[ .LIBRERIA \"FARO.GRL\"\r\n"
                                        "  .SECUENCIAS ( [ .NOMBRE \"INTACTA\" .FRAMES ( ( \"Haz\" ) ) ]\r\n"
                                        "    [ .NOMBRE \"ROTA\" .LOOP 0 .FRAMES ( ( \"Luz0\" ) ( \"Luz2\" ) ) ] )\r\n"
                                        "]\r\n";

const char* const kAnimacionPorton = "[ .LIBRERIA \"FARO.GRL\"\r\n"
                                     "  .SECUENCIAS ( [ .NOMBRE \"HOJA\" .FRAMES ( ( \"Haz\" ) ) ] )\r\n"
                                     "]\r\n";

// One still frame serves body, wing and shadow alike, since Escribe stores this text under all
// three names.
const char* const kAnimacionAvionHuida = "[ .LIBRERIA \"FARO.GRL\"\r\n"
                                         "  .SECUENCIAS ( [ .NOMBRE \"QUIETO\" .FRAMES ( ( \"Haz\" ) ) ] )\r\n"
                                         "]\r\n";

// Without .LOOP the three frames repeat, which keeps the propeller turning.
const char* const kAnimacionHeliceHuida =
    "[ .LIBRERIA \"FARO.GRL\"\r\n"
    "  .SECUENCIAS ( [ .NOMBRE \"GIRA\" .FRAMES ( ( \"Luz0\" ) ( \"Luz1\" ) ( \"Luz2\" ) ) ] )\r\n"
    "]\r\n";

// Three still sequences, each with its own image: "Luz1" for half covered, "Luz0" for covered and
// "Luz2" for the open hole, which goes by the name "BASE".
const char* const kAnimacionHoyo = "[ .LIBRERIA \"FARO.GRL\"\r\n"
                                   "  .SECUENCIAS ( [ .NOMBRE \"SEMITAPADO\" .FRAMES ( ( \"Luz1\" ) ) ]\r\n"
                                   "    [ .NOMBRE \"TAPADO\" .FRAMES ( ( \"Luz0\" ) ) ]\r\n"
                                   "    [ .NOMBRE \"BASE\" .FRAMES ( ( \"Luz2\" ) ) ] )\r\n"
                                   "]\r\n";

// Runs through the images from "Luz2" down to "Luz0" and does not repeat.
const char* const kAnimacionPolvo =
    "[ .LIBRERIA \"FARO.GRL\"\r\n"
    "  .SECUENCIAS ( [ .NOMBRE \"POLVO\" .LOOP 0 .FRAMES ( ( \"Luz2\" ) ( \"Luz1\" ) ( \"Luz0\" ) ) ] )\r\n"
    "]\r\n";

const char* const kAnimacionPiqueta = "[ .LIBRERIA \"FARO.GRL\"\r\n"
                                      "  .SECUENCIAS ( [ .NOMBRE \"PIQUETA\" .FRAMES ( ( \"Haz\" ) ) ] )\r\n"
                                      "]\r\n";

// The first two faces share the model "CARA" and differ in their .GRL image; only the first has an
// offset. The skull names no .GRL and has just its model.
const char* const kSecuencias3dDemo =
    "[ .SECUENCIAS (\r\n"
    "    [ .ID \"CARACOMANDO\" .GRL \"COMANDO\" .DESPLAZAMIENTO ( 2 -3 ) .ABI \"CARA\" ]\r\n"
    "    [ .ID \"CARAESPIA\" .GRL \"ESPIA\" .ABI \"CARA\" ]\r\n"
    "    [ .ID \"CARACALAVERA\" .ABI \"CALAVERA\" ]\r\n"
    "  )\r\n"
    "]\r\n";

// The hot spot is the middle of the bottom row, (12, 31), so the marker stands above the spot it
// points to. The eye and the pointer do not overlap: the pointer starts at row 16, below the eye.
std::vector<uint8_t> GrlTestigo() {
    ImagenGrl im;
    im.nombre = "Testigo";
    im.ancho = 24;
    im.alto = 32;
    im.puntoX = 12;
    im.puntoY = 31;
    im.indices.assign(24 * 32, TRANSPARENTE);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x) {
            // Held by reference because two tests may write the same pixel. The pointer narrows by
            // 0.4 pixels a side per row: it is 12 pixels wide on row 16, 2 on row 29 and gone on
            // rows 30 and 31, which leaves its tip just above the hot spot.
            uint8_t& c = im.indices[size_t(y * 24 + x)];
            // An eye: an almond of ink round a lit pupil.
            const double ex = (x - 11.5) / 11.0, ey = (y - 8.0) / 6.0;
            // The extra factor on ey grows towards the sides and pinches the ellipse into pointed
            // corners. At ex = 0 the eye reaches almost 6 rows up and down; at ex = 0.8 only about
            // 2.4, where a plain ellipse would reach 3.6. The pupil is a true circle of radius 3,
            // measured in unscaled pixels.
            if (ex * ex + ey * ey * (1.0 + 2.0 * ex * ex) <= 1.0) c = std::hypot(x - 11.5, y - 8.0) < 3.0 ? HAZ : TINTA;
            // A pointer down to the point.
            if (y >= 16 && std::fabs(x - 11.5) <= (31 - y) * 0.4) c = LUZ;
        }
    return EscribeGrl({Paleta("Testigo")}, {im});
}

std::vector<uint8_t> GrlCursorMundo() {
    std::vector<ImagenGrl> imagenes;
    for (int i = 0; i < 15; ++i) {
        char nombre[16];
        std::snprintf(nombre, sizeof nombre, "CurMundo%02d", i);
        // The gap moves 24 degrees per image, from -180 for image 0 to 156 for image 14. One more
        // step would be image 0 again, so the turn closes without a repeated frame. These angles
        // stay within the range that Anillo's single wrap can handle.
        imagenes.push_back(Anillo(nombre, i * 2 * M_PI / 15 - M_PI));
    }
    return EscribeGrl({Paleta("CurMundo")}, imagenes);
}

std::vector<uint8_t> GrlFaro() {
    std::vector<ImagenGrl> imagenes;
    for (int i = 0; i < 3; ++i) {
        char nombre[8];
        std::snprintf(nombre, sizeof nombre, "Luz%d", i);
        // "Luz1" and "Luz2" are made with the same arguments and differ only in name; "Luz0" alone
        // takes TINTA in place of LUZ. Both names must stay, since the animation texts ask for
        // them separately.
        imagenes.push_back(MarcoGrl(nombre, 16, 24, uint8_t(i == 0 ? TINTA : LUZ), TINTA, 1));
    }
    // The one wide image of the library, 48 x 8 against 16 x 24 for the others.
    imagenes.push_back(MarcoGrl("Haz", 48, 8, HAZ, HAZ, 1));
    return EscribeGrl({Paleta("Faro")}, imagenes);
}

// The head's skin turns to its cloth colour when wounded, and the two swap when badly wounded.
const char* const kAspectosCaraDemo = "[ .ASPECTOS (\r\n"
                                      "    [ .NOMBRE \"Normal\" ]\r\n"
                                      "    [ .NOMBRE \"Herido\" .TRADUCCIONES ( ( \"Piel\" \"Ropa\" ) ) ]\r\n"
                                      "    [ .NOMBRE \"Muy_Herido\"\r\n"
                                      "      .TRADUCCIONES ( ( \"Piel\" \"Ropa\" ) ( \"Ropa\" \"Piel\" ) ) ]\r\n"
                                      "    [ .NOMBRE \"Ahogado\" .TRADUCCIONES ( ( \"Ropa\" \"Piel\" ) ) ]\r\n"
                                      "    [ .NOMBRE \"Congelado\" .TRADUCCIONES ( ( \"Ropa\" \"Piel\" ) ) ]\r\n"
                                      "  ) ]\r\n";

// Sets only bones and animations and leaves the rest of the description at its defaults. The
// "Piel" and "Ropa" that kAspectosCaraDemo translates are therefore not named here, and the
// aspects depend on those defaults.
ModeloEscrito ModeloCaraDemo() {
    DescripcionFigura d;
    d.huesos = {"Cabeza", "Mandibula", "Parpados"};
    // QUIETO is the resting face the face windows and the inventory portraits ask for.
    d.animaciones = {{"HABLAR", 6}, {"PARPADEAR", 4}, {"QUIETO", 8}};
    return ModeloFigura(d);
}

// Unlike the other head, this one sets its own materials, colours, pieces and positions. Bones and
// positions come in two entries each, and so do materials and colours; adding to one list of a
// pair means adding to the other.
ModeloEscrito ModeloCalaveraDemo() {
    DescripcionFigura d;
    d.huesos = {"Craneo", "Mandibula"};
    // The face of the dead: a bone-white skull with dark sockets and a gap-toothed jaw.
    d.animaciones = {{"QUIETO", 8}};
    d.materiales = {"Hueso", "Cuenca"};
    d.colores = {{{236, 232, 214}}, {{24, 20, 18}}};
    using Pieza = DescripcionFigura::Pieza;
    // The skull and jaw pieces end in 0 and the dark ones in 1, in step with "Hueso" and "Cuenca".
    // The two eye sockets are mirrored at y 1.3 and -1.3, and the last piece sits on the middle
    // line below them. Only the jaw piece starts with 1.
    d.piezas = {Pieza{0, {0, 0, 2}, {3.0f, 3.2f, 5.0f}, 0}, Pieza{1, {0, 0, 0}, {2.2f, 2.4f, 1.6f}, 0},
                Pieza{0, {2.6f, 1.3f, 4.2f}, {0.6f, 0.9f, 1.4f}, 1},
                Pieza{0, {2.6f, -1.3f, 4.2f}, {0.6f, 0.9f, 1.4f}, 1}, Pieza{0, {2.8f, 0, 2.6f}, {0.5f, 0.4f, 0.8f}, 1}};
    d.posiciones = {{0, 0, 0}, {0.6f, 0, 0}};
    d.sombra = 0.0f;
    return ModeloFigura(d);
}

// Gives other files a way to Escribe, which the unnamed namespace keeps local to this one.
int EscribeGrlAnimacionesDemo(const std::string& dir) { return Escribe(dir); }
