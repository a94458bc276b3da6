// The scene file reader.
#include "EngineGrafico/GEFicheroEscena.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEImagenFondo.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "EngineGrafico/GEVolumenObjeto.h"
#include "EngineGrafico/LectorStream.h"
#include "LibreriaGrafica/GEFormatoPixel.h"
#include "utils/AvisoFichero.h"
#include "utils/GestorFicheros.h"
#include "utils/LectorBytes.h"
#include "utils/MensajePantalla.h"
#include "utils/MotivosAviso.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// The fields each version of the file has.
struct VersionEscena {
    uint32_t version;
    // embebidas and offsetImagen are alternatives: a paletted picture inside a block of its own,
    // or the offset of a run-length one. bandas means mask data is used as stored; without it
    // there is a row table to convert. rotado means the last viewpoint's record comes first.
    bool bloque24, byteFlag, embebidas, offsetImagen, rotado, bandas, alternativa;
};

// fila keeps an index into this table, with -1 for no file. A new version needs its row here and a
// reader for whatever fields it adds.
const VersionEscena kVersiones[] = {
    {0, false, false, true, false, true, false, false},
    {1, true, false, false, true, true, false, false},
    {2, true, true, false, true, false, true, false},
    {3, true, true, false, true, false, true, true},
};

// A stream closed when the scope ends.
struct Cierre {
    // unique_ptr calls this only for a non-null stream, so a failed open needs no special case.
    void operator()(Fichero* f) const { CloseFichero(f); }
};
using FicheroAbierto = std::unique_ptr<Fichero, Cierre>;

// The start is tested first, so the subtraction cannot wrap. Start 90 with 20 bytes in 100 fails,
// as 20 is more than 10; an empty block right at the end passes. Callers add base and offset in 64
// bits to keep the sum exact.
bool Dentro(uint64_t inicio, uint64_t n, uint32_t tamano) { return inicio <= tamano && n <= tamano - inicio; }

// Copied as bytes because the table is a plain byte pointer with no promised alignment.
void PonOffsetFila(uint8_t* tabla, int32_t fila, int32_t valor) { std::memcpy(tabla + 4 * size_t(fila), &valor, 4); }

} // namespace

Fichero* GEFicheroEscena::AbreFichero(const char* n) {
    return g_GestorFicheros && n && *n ? g_GestorFicheros->Open(n, 0) : nullptr;
}

// Turns an entry's number into its group (high 16 bits) and its place in that group (low 16 bits).
// A group is a run of neighbouring entries with the same object, so an object that returns after
// another one starts a new group. Lee counts groups and LeeMascaras builds them by the same rule;
// the three must agree.
std::vector<uint32_t> GEFicheroEscena::CalculaMapa(const RegistroPuntoVista& r) {
    std::vector<uint32_t> mapa(r.numEntradas);
    uint32_t grupo = 0, posicion = 0;
    for (uint32_t k = 0; k < r.numEntradas; k++) {
        if (k > 0 && r.entradas[int32_t(k)].objeto != r.entradas[int32_t(k - 1)].objeto) {
            grupo++;
            posicion = 0;
        }
        // Objects 7, 7, 9 give 0x00000, 0x00001 and 0x10000.
        mapa[k] = grupo << 16 | posicion++;
    }
    return mapa;
}

// Proves once that the masks and the embedded picture lie inside the file. The loaders rely on it:
// they add the same bases and offsets in 32 bits and subtract head sizes without testing again.
bool GEFicheroEscena::ValidaRegistro(const RegistroPuntoVista& g, uint32_t tamanoFichero) const {
    const VersionEscena& v = kVersiones[fila];
    if (g.numEntradas > 0 && !Dentro(uint64_t(baseMascaras) + g.offsetMascaras, g.tamanoMascaras, tamanoFichero))
        return false;
    for (uint32_t k = 0; k < g.numEntradas; k++) {
        const EntradaMascara& e = g.entradas[int32_t(k)];
        if (e.ancho < 0 || e.alto < 0) return false;
        // A mask has a 16-byte head and, without bandas, 4 bytes per row: 10 rows need at least 56
        // bytes. This keeps the run size worked out in LeeMascaras from going below zero.
        uint64_t minimo = 16 + (v.bandas ? 0 : 4 * uint64_t(e.alto));
        if (e.tamano < minimo || !Dentro(e.offset, e.tamano, g.tamanoMascaras)) return false;
    }
    if (v.embebidas && g.tamanoEmbebida > 0 &&
        (g.tamanoEmbebida < kMinEmbebida ||
         !Dentro(uint64_t(baseEmbebidas) + g.offsetEmbebida, g.tamanoEmbebida, tamanoFichero)))
        return false;
    return true;
}

void GEFicheroEscena::AvisaDanado(const char* motivo) const {
    AvisaFichero(nombre.c_str(), motivo);
    AvisaJugador(FormatoAviso("NFES", "Fichero de escena %s: %s"), nombre.c_str(), MotivoAviso(motivo).c_str());
}

// Reads the head, viewpoint records and mask entries only; CreaPuntosVista and CargaPuntoVista
// open the file again for the rest. Returns 0 when done, 1 without a scene or when the file does
// not open, and 2 when its content or its block description cannot be used.
int GEFicheroEscena::Lee(GEEscena* e, const char* fich, const char* ficheroAgua, const char* descripcion) {
    // Must come before escena changes, because it releases the viewpoints of the scene held until
    // now.
    Libera();
    escena = e;
    nombre = fich ? fich : "";
    FicheroAbierto f(AbreFichero(nombre.c_str()));
    if (!e || !f) return 1;
    LectorStream r(f.get());
    // A file that is there but cannot be used is named, and told apart from a missing one (2).
    auto Falla = [this](const char* motivo) {
        // Without records and with fila at -1, CreaPuntosVista and CargaPuntoVista refuse to run
        // on a file that failed.
        registros.Free();
        numPuntosVista = 0;
        fila = -1;
        AvisaDanado(motivo);
        return 2;
    };
    uint32_t version = 0;
    if (!r.LeeUint32(version)) return Falla("ends before its version");
    for (int32_t k = 0; k < int32_t(sizeof kVersiones / sizeof kVersiones[0]); k++)
        if (kVersiones[k].version == version) fila = k;
    if (fila < 0) return Falla("unknown version");
    const VersionEscena& v = kVersiones[fila];
    // The value for versions that store no flag byte.
    flag = 1;
    if (v.bloque24 && !r.Lee(bloque24, 24)) return Falla("truncated header");
    if (v.byteFlag && !r.Lee(&flag, 1)) return Falla("truncated header");
    bool ok = r.LeeUint32(numPuntosVista) && r.LeeUint32(numObjetos);
    // Once ok is false the && stops further reads, so a single test after the last field covers
    // the whole head.
    for (uint32_t& n : noUsados) ok = ok && r.LeeUint32(n);
    ok = ok && r.LeeUint32(offsetObjetos) && r.LeeUint32(baseEntradas);
    if (v.embebidas) ok = ok && r.LeeUint32(baseEmbebidas);
    ok = ok && r.LeeUint32(baseMascaras) && r.LeeUint32(noUsado) && r.LeeUint32(offsetFormas);
    // At most eight viewpoints: a tile tag keeps the viewpoint in four bits and views keep eight
    // footprints.
    if (!ok || numPuntosVista > kMaxPuntosVista) return Falla("truncated header or more than 8 viewpoints");
    // offsetFormas may equal the file size, which means no shape data at all.
    if (!Dentro(offsetObjetos, uint64_t(numObjetos) * kTamanoObjeto, r.Tamano()) || offsetFormas > r.Tamano())
        return Falla("object table or shapes past the end of the file");
    e->valorFichero = flag;

    if (!registros.Init(int32_t(numPuntosVista), 1) ||
        (numPuntosVista && registros.AddElementos(int32_t(numPuntosVista)) < 0))
        return Falla("out of memory");
    for (uint32_t k = 0; k < numPuntosVista; k++) {
        // With rotado and four viewpoints, records 0, 1, 2, 3 go to places 3, 0, 1, 2. The later
        // code can then index registros by viewpoint whatever the version.
        uint32_t i = v.rotado ? (k == 0 ? numPuntosVista - 1 : k - 1) : k;
        RegistroPuntoVista& g = registros[int32_t(i)];
        ok = r.LeeFloat(g.offsetX) && r.LeeFloat(g.offsetY) && r.LeeFloat(g.giro) && r.LeeFloat(g.inclinacion) &&
             r.LeeUint32(g.numEntradas) && r.LeeUint32(g.offsetEntradas) && r.LeeUint32(g.noUsado0);
        if (v.offsetImagen) ok = ok && r.LeeUint32(g.offsetImagen);
        if (v.embebidas) ok = ok && r.LeeUint32(g.offsetEmbebida) && r.LeeUint32(g.tamanoEmbebida);
        ok = ok && r.LeeUint32(g.offsetMascaras) && r.LeeUint32(g.tamanoMascaras) && r.LeeUint32(g.noUsado1) &&
             r.LeeUint32(g.noUsado2);
        if (v.alternativa) ok = ok && r.LeeUint32(g.offsetAlternativa);
        if (!ok) return Falla("truncated viewpoint record");
    }
    // A second pass, because fetching the entries moves the stream and the records above are read
    // one after another.
    for (uint32_t i = 0; i < numPuntosVista; i++) {
        RegistroPuntoVista& g = registros[int32_t(i)];
        if (g.numEntradas == 0) continue;
        uint64_t inicio = uint64_t(baseEntradas) + g.offsetEntradas;
        if (!Dentro(inicio, uint64_t(g.numEntradas) * kTamanoEntrada, r.Tamano()) || !r.VeA(uint32_t(inicio)))
            return Falla("mask entries past the end of the file");
        if (!g.entradas.Init(int32_t(g.numEntradas), 1) || g.entradas.AddElementos(int32_t(g.numEntradas)) < 0)
            return Falla("out of memory");
        for (uint32_t k = 0; k < g.numEntradas; k++) {
            uint8_t b[kTamanoEntrada];
            if (!r.Lee(b, kTamanoEntrada)) return Falla("truncated mask entry");
            LectorBytes lb(b, kTamanoEntrada);
            EntradaMascara& m = g.entradas[int32_t(k)];
            lb.LeeUint32(m.objeto);
            lb.LeeUint32(m.noUsado);
            lb.LeeInt32(m.x);
            lb.LeeInt32(m.y);
            lb.LeeInt32(m.ancho);
            lb.LeeInt32(m.alto);
            lb.LeeUint32(m.offset);
            lb.LeeUint32(m.tamano);
            // Counts the runs of equal objects; LeeMascaras creates this many groups.
            if (k == 0 || m.objeto != g.entradas[int32_t(k - 1)].objeto) g.numGrupos++;
        }
    }
    for (uint32_t i = 0; i < numPuntosVista; i++)
        if (!ValidaRegistro(registros[int32_t(i)], r.Tamano())) return Falla("viewpoint data past the end of the file");
    // r reads through f, so nothing may use it from here on.
    f.reset();

    // The result is not looked at: a scene whose water does not open loads without it, as LeeAgua
    // tests IsAbierta first.
    if (ficheroAgua && *ficheroAgua) e->agua.Abre(ficheroAgua);
    if (descripcion && *descripcion) {
        // The overlay layer may fail: the scene goes on without it. The block description may not.
        FicheroAbierto capa(AbreFichero(descripcion));
        e->superbitmaps.Libera();
        if (e->superbitmaps.Init(capa.get()) == 0) e->superbitmaps.Lee();
        // capa closes its stream at the end of this block, so the pointer is dropped before it can
        // dangle.
        e->superbitmaps.fichero = nullptr;
        // Opened a second time so that the description is read from a fresh stream, wherever the
        // overlay reader stopped. A failed open also ends as an error, since LeeDescripcion
        // refuses a null stream.
        FicheroAbierto desc(AbreFichero(descripcion));
        LectorDescripcion ld{desc.get(), &e->bloques};
        if (GEEscena::LeeDescripcion(ld, e) != 0) {
            e->bloques.Libera();
            e->superbitmaps.Libera();
            e->agua.Libera();
            return Falla("block description cannot be read");
        }
    }
    return 0;
}

// Runs after a successful Lee and once per load: bit 0 of cargado blocks a repeat until
// LiberaPuntosVista clears it. It fills the objects' volumes and sets up the viewpoints, but reads
// no pictures or masks.
int GEFicheroEscena::CreaPuntosVista() {
    if (!escena || (cargado & 1) || fila < 0) return 1;
    FicheroAbierto f(AbreFichero(nombre.c_str()));
    if (!f) return 1;
    LectorStream r(f.get());
    auto Falla = [this](const char* motivo) {
        escena->LiberaPuntosVista();
        AvisaDanado(motivo);
        return 2;
    };
    if (escena->CreaPuntosVista(numPuntosVista) != 0 || escena->CreaVolumenes(numObjetos) != 0)
        return Falla("out of memory");
    // The file was closed after Lee, so its size is tested again; the subtraction below would wrap
    // if it had shrunk.
    if (offsetFormas > r.Tamano()) return Falla("shapes past the end of the file");
    // The shapes run from offsetFormas to the end of the file and are held in memory, as each
    // object points to its own place in them.
    std::vector<uint8_t> formas(r.Tamano() - offsetFormas);
    if (!r.VeA(offsetFormas) || !r.Lee(formas.data(), uint32_t(formas.size()))) return Falla("shapes cannot be read");
    for (uint32_t j = 0; j < numObjetos; j++) {
        uint8_t b[kTamanoObjeto];
        if (!r.VeA(uint32_t(offsetObjetos + uint64_t(j) * kTamanoObjeto)) || !r.Lee(b, kTamanoObjeto))
            return Falla("truncated object record");
        LectorBytes lb(b, kTamanoObjeto);
        uint32_t n = 0, offForma = 0;
        GEVolumenFondo& vol = escena->volumenes[j];
        lb.LeeUint32(n);
        lb.LeeFloat(vol.posicion.x);
        lb.LeeFloat(vol.posicion.y);
        lb.LeeFloat(vol.posicion.z);
        lb.LeeUint32(offForma);
        // A new reader for each object, because offForma counts from the start of the shapes and
        // not from the previous object.
        LectorBytes forma(formas);
        if (!forma.VeA(offForma)) return Falla("object shape past the shapes");
        // A count of zero points marks a cylinder, stored as radius and height.
        if (n == 0) {
            float radio = 0, altura = 0;
            if (!forma.LeeFloat(radio) || !forma.LeeFloat(altura)) return Falla("cylinder past the shapes");
            vol.volumen.SetCilindro(radio, altura);
        } else {
            // The 20 bytes are the skipped value and the four plane terms, and each point takes 8,
            // so a square needs 52. With that proved, the reads below go unchecked.
            Plano p;
            // One value, the top plane, then the points: all inside the shape data.
            if (forma.Restante() < 20 || n > (forma.Restante() - 20) / 8 || n > uint32_t(INT32_MAX))
                return Falla("polygon past its shape");
            forma.Salta(4);
            forma.LeeFloat(p.a);
            forma.LeeFloat(p.b);
            forma.LeeFloat(p.c);
            forma.LeeFloat(p.d);
            // Has to come before the points, which are written into the vertices of the polygon it
            // sets up.
            if (vol.volumen.SetPoligono(int32_t(n), &p) != 0) return Falla("out of memory");
            for (uint32_t k = 0; k < n; k++) {
                forma.LeeFloat(vol.volumen.vertices[k].x);
                forma.LeeFloat(vol.volumen.vertices[k].y);
            }
        }
        vol.etiqueta = 0xFA1F;
    }
    for (uint32_t i = 0; i < numPuntosVista; i++) {
        RegistroPuntoVista& g = registros[int32_t(i)];
        GEPuntoVista& pv = escena->puntosVista[i];
        pv.Init(escena, int(i));
        pv.SetAngulos(GradosAAngulo(g.giro), GradosAAngulo(g.inclinacion), Vec2{g.offsetX, g.offsetY});
        g.mascarasCargadas = g.listo = 0;
    }
    // Set only at the end, so a call that failed can be tried again.
    cargado |= 1;
    return 0;
}

bool GEFicheroEscena::TieneAmbasPartes(int i) const {
    return i >= 0 && uint32_t(i) < numPuntosVista && registros[i].mascarasCargadas && registros[i].listo;
}

// Reads the paletted picture: four words, the palette, a table of row offsets and the rows. Any
// failure deletes the picture, so a half-read one is never left on the viewpoint.
int GEFicheroEscena::LeeEmbebida(int i, LectorStream& r) {
    RegistroPuntoVista& g = registros[i];
    GEPuntoVista& pv = escena->puntosVista[i];
    auto Falla = [&pv]() {
        delete pv.imagenPaleta;
        pv.imagenPaleta = nullptr;
        return 1;
    };
    uint32_t cab[4];
    if (!r.VeA(baseEmbebidas + g.offsetEmbebida)) return Falla();
    for (uint32_t& c : cab)
        if (!r.LeeUint32(c)) return Falla();
    uint32_t ancho = cab[0], alto = cab[1], tamanoDatos = cab[3];
    // ValidaRegistro made sure the block is at least kMinEmbebida long, so this cannot wrap. The
    // sizes must then match exactly: 1000 bytes left and 100 rows leave 600 for tamanoDatos.
    uint32_t filas = g.tamanoEmbebida - kMinEmbebida;
    // The row table and the rows fill what follows the palette.
    if (ancho > uint32_t(INT32_MAX) || alto > filas / 4 || tamanoDatos != filas - 4 * alto) return Falla();
    delete pv.imagenPaleta;
    pv.imagenPaleta = new (std::nothrow) GEImagenFondoPaleta();
    if (!pv.imagenPaleta || pv.imagenPaleta->Crea(int32_t(ancho), int32_t(alto), int32_t(tamanoDatos)) != 0)
        return Falla();
    GEPaleta& pal = pv.imagenPaleta->paletaPropia;
    if (!r.Lee(pal.rgb, 768)) return Falla();
    pal.CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
    // The table and the rows lie together in bloque, so one read fills both. ValidaFilas then has
    // to accept them before the picture is kept.
    if (!r.Lee(pv.imagenPaleta->bloque, filas) || !pv.imagenPaleta->ValidaFilas()) return Falla();
    return 0;
}

// Adds water to whichever kind of picture the version uses. With no water open or no picture there
// is nothing to do, and that counts as success. nueva skips the test for water already present,
// for a picture just read.
int GEFicheroEscena::LeeAgua(int i, bool nueva) {
    GEPuntoVista& pv = escena->puntosVista[i];
    GEImagenFondoRLE* img = kVersiones[fila].offsetImagen ? pv.imagenRLE : pv.imagenPaleta;
    if (!escena->agua.IsAbierta() || !img || (!nueva && img->GetNumAgua() > 0)) return 0;
    return escena->agua.LeePuntoVista(uint32_t(i), img);
}

// Reads the run-length picture, or goes straight to the water when the version embeds its
// pictures. Returns 0 on success, which includes a viewpoint that has no picture.
int GEFicheroEscena::LeeImagen(int i, LectorStream& r) {
    const VersionEscena& v = kVersiones[fila];
    if (!v.offsetImagen) return LeeAgua(i, false);
    RegistroPuntoVista& g = registros[i];
    GEPuntoVista& pv = escena->puntosVista[i];
    uint32_t off = g.offsetImagen;
    // A viewpoint without an alternative picture falls back to its normal one.
    if (alternativa && v.alternativa && g.offsetAlternativa) off = g.offsetAlternativa;
    if (off == 0) {
        delete pv.imagenRLE;
        pv.imagenRLE = nullptr;
        return 0;
    }
    if (pv.imagenRLE && !alternativa) return LeeAgua(i, false);
    uint32_t ancho = 0, alto = 0;
    if (!r.VeA(off) || !r.LeeUint32(ancho) || !r.LeeUint32(alto)) return 1;
    if (ancho > uint32_t(INT32_MAX) || alto > r.Restante() / 4) return 1;
    std::vector<uint32_t> tamanos(alto);
    // Summed in 64 bits: alto is at most a quarter of the bytes left, so even the largest row
    // sizes cannot overflow it.
    uint64_t suma = 0;
    for (uint32_t& t : tamanos) {
        if (!r.LeeUint32(t)) return 1;
        suma += t;
    }
    // The rows must lie within the file.
    if (suma > r.Restante() || suma + 4 * uint64_t(alto) > uint64_t(INT32_MAX)) return 1;
    // Built aside and swapped in only after ValidaFilas, so a failed read leaves the earlier
    // picture in place.
    auto img = std::unique_ptr<GEImagenFondoRLE>(new (std::nothrow) GEImagenFondoRLE());
    if (!img || img->Crea(int32_t(ancho), int32_t(alto), int32_t(suma)) != 0) return 1;
    int32_t o = 0;
    for (uint32_t y = 0; y < alto; y++) {
        // The file stores row sizes while the picture wants row starts: sizes 5, 8, 3 become
        // offsets 0, 5, 13.
        PonOffsetFila(img->GetTablaFilas(), int32_t(y), o);
        o += int32_t(tamanos[y]);
    }
    if (!r.Lee(img->datos, uint32_t(suma)) || !img->ValidaFilas()) return 1;
    delete pv.imagenRLE;
    pv.imagenRLE = img.release();
    return LeeAgua(i, true);
}

// Loads the mask data as one block and shares it out into groups, one per run of entries with the
// same object. On failure the groups may be half made; CargaPuntoVista then releases them.
int GEFicheroEscena::LeeMascaras(int i, LectorStream& r) {
    const VersionEscena& v = kVersiones[fila];
    RegistroPuntoVista& g = registros[i];
    GEPuntoVista& pv = escena->puntosVista[i];
    if (g.numEntradas > 0) {
        if (pv.CreaMascaras(g.numGrupos, g.tamanoMascaras) != 0) return 1;
        if (!r.VeA(baseMascaras + g.offsetMascaras) || !r.Lee(pv.datosMascaras, g.tamanoMascaras)) return 1;
        uint32_t k = 0;
        for (uint32_t grupo = 0; grupo < g.numGrupos && k < g.numEntradas; grupo++) {
            uint32_t inicio = k, objeto = g.entradas[int32_t(k)].objeto;
            while (k < g.numEntradas && g.entradas[int32_t(k)].objeto == objeto) k++;
            GEConjuntoMascaras& c = pv.grupos[grupo];
            if (c.CreaRLE(k - inicio, objeto) != 0) return 1;
            for (uint32_t m = inicio; m < k; m++) {
                const EntradaMascara& e = g.entradas[int32_t(m)];
                GERectangulo rect{e.x, e.y, e.ancho, e.alto};
                // Steps over the mask's 16-byte head. ValidaRegistro has placed offset and size
                // inside the block.
                const uint8_t* datos = pv.datosMascaras + e.offset + 16;
                // A mask whose data does not hold stays not created: absent, never read.
                if (v.bandas) {
                    c.mascaras[m - inicio].SetDatos(rect, datos, e.tamano - 16);
                } else {
                    GEMascaraDelta plana;
                    // What is left after the head and the row table: 100 bytes and 10 rows leave
                    // 44. The copy below takes table and runs together, 84 bytes.
                    uint32_t runs = e.tamano - 16 - 4 * uint32_t(e.alto);
                    if (plana.Crea(rect, runs) != 0) return 1;
                    std::memcpy(plana.datos, datos, e.tamano - 16);
                    c.mascaras[m - inicio].Construye(plana);
                }
                // Scenery masks do not change once read: their rows are copied from a plane.
                c.mascaras[m - inicio].ConstruyePlano();
            }
            c.CalculaRect();
        }
        // With bandas the block must stay, since SetDatos was given pointers into it.
        if (!v.bandas) {
            // The band masks own their data.
            FreeMemoria(pv.datosMascaras);
            pv.datosMascaras = nullptr;
            pv.tamanoDatosMascaras = 0;
        }
    }
    // Also set when there are no entries, so a viewpoint without masks counts as loaded.
    g.mascarasCargadas = 1;
    pv.flags |= GEPuntoVista::FLAG_MASCARAS;
    return 0;
}

// Rewrites the description's entry numbers in place as group and position, using the map from
// CalculaMapa. Negative values and numbers past the map stay as they are, and a description with
// fewer viewpoints than the scene is accepted.
void GEFicheroEscena::TraduceDescripcion(int i, const std::vector<uint32_t>& mapa) {
    GEGestorBloques& b = escena->bloques;
    if (i >= b.listasPuntoVista.GetNumElementos()) return;
    CArrayDin<int32_t>& l = b.listasPuntoVista[i];
    for (int32_t k = 0; k < l.GetNumElementos(); k++)
        if (l[k] >= 0 && uint32_t(l[k]) < mapa.size()) l[k] = int32_t(mapa[size_t(l[k])]);
}

// Brings in a viewpoint's picture and, if asked, its masks; CreaPuntosVista must have run. A call
// without masks can be followed by one with them, which adds only what is lacking. A picture that
// cannot be read gives 1, but failed masks still give 0 and may be tried again by a later call.
int GEFicheroEscena::CargaPuntoVista(int i, bool conMascaras) {
    if (!escena || !escena->puntosVista || !(cargado & 1) || fila < 0 || i < 0 || uint32_t(i) >= numPuntosVista)
        return 1;
    RegistroPuntoVista& g = registros[i];
    if (g.mascarasCargadas && g.listo) return 0;
    FicheroAbierto f(AbreFichero(nombre.c_str()));
    if (!f) return 1;
    LectorStream r(f.get());
    std::vector<uint32_t> mapa = CalculaMapa(g);
    GEPuntoVista& pv = escena->puntosVista[i];
    if (kVersiones[fila].embebidas && !g.listo && g.tamanoEmbebida > 0 && LeeEmbebida(i, r) != 0) return 1;
    if (LeeImagen(i, r) != 0) return 1;
    if (conMascaras && !g.mascarasCargadas && LeeMascaras(i, r) != 0) {
        // The viewpoint keeps its picture.
        pv.LiberaMascaras();
        g.mascarasCargadas = 0;
    }
    if (!g.listo) {
        pv.SetAngulos(GradosAAngulo(g.giro), GradosAAngulo(g.inclinacion), Vec2{g.offsetX, g.offsetY});
        // Parts are prepared here unless the option leaves that to dynamic management; with no
        // options object they are prepared too.
        bool preparar = numObjetos > 0 && !(g_Opciones && g_Opciones->gestionDinamicaVolsComp);
        if (preparar && !g.partesPreparadas) escena->PreparaPartesPuntoVista(i);
        g.listo = 1;
        pv.flags |= GEPuntoVista::FLAG_LISTO;
        // The lists change in place, so they are translated once. traducido survives
        // DescargaPuntoVista, and a reload leaves them alone.
        if (!pv.especial && !g.traducido) {
            TraduceDescripcion(i, mapa);
            g.traducido = 1;
        }
    }
    return 0;
}

// Init follows Libera so that the empty viewpoint stays tied to its scene and index and can be
// loaded again. partesPreparadas is left as it was.
int GEFicheroEscena::DescargaPuntoVista(int i) {
    if (!escena || !escena->puntosVista || i < 0 || uint32_t(i) >= numPuntosVista) return 1;
    GEPuntoVista& pv = escena->puntosVista[i];
    pv.Libera();
    pv.Init(escena, i);
    registros[i].mascarasCargadas = registros[i].listo = 0;
    return 1;
}

// listo stays set, so the next load with masks reads the masks and keeps the picture.
void GEFicheroEscena::LiberaMascaras(int i) {
    if (!escena || !escena->puntosVista || i < 0 || uint32_t(i) >= numPuntosVista) return;
    escena->puntosVista[i].LiberaMascaras();
    registros[i].mascarasCargadas = 0;
}

void GEFicheroEscena::LiberaAgua(int i) {
    if (!escena || !escena->puntosVista || i < 0 || uint32_t(i) >= numPuntosVista) return;
    GEPuntoVista& pv = escena->puntosVista[i];
    escena->agua.LiberaPuntoVista(uint32_t(i));
    // The water has just been released, so neither kind of picture may go on pointing at it.
    if (pv.imagenRLE) pv.imagenRLE->SetAgua(nullptr);
    if (pv.imagenPaleta) pv.imagenPaleta->SetAgua(nullptr);
}

// Runs LeeImagen again for the loaded viewpoints, through a single open file. With alternativa set
// the pictures are read anew; otherwise a picture already there stays and only lacking water is
// added. A viewpoint that fails does not stop the others.
void GEFicheroEscena::RefrescaPuntosVista() {
    if (!escena || !escena->puntosVista || fila < 0) return;
    FicheroAbierto f(AbreFichero(nombre.c_str()));
    if (!f) return;
    LectorStream r(f.get());
    for (uint32_t i = 0; i < numPuntosVista; i++)
        if (registros[int32_t(i)].listo) LeeImagen(int(i), r);
}

// Each viewpoint is unloaded before the scene frees the array that holds them. Clearing cargado
// lets CreaPuntosVista run again on the same records.
void GEFicheroEscena::LiberaPuntosVista() {
    if (escena && escena->puntosVista)
        for (uint32_t i = 0; i < numPuntosVista; i++) DescargaPuntoVista(int(i));
    if (escena && (cargado & 1)) escena->LiberaPuntosVista();
    for (int32_t i = 0; i < registros.GetNumElementos(); i++)
        registros[i].mascarasCargadas = registros[i].listo = registros[i].partesPreparadas = 0;
    cargado = 0;
}

// The viewpoints go first, because releasing them still needs numPuntosVista and the records.
void GEFicheroEscena::Libera() {
    LiberaPuntosVista();
    registros.Free();
    numPuntosVista = 0;
    numObjetos = 0;
    fila = -1;
    alternativa = 0;
}
