// The display over SDL: window, and either an accelerated renderer with a 5:6:5 streaming texture
// or, without one, the window's own surface written directly by our own converter.
#include "Plataforma/Video.h"

#include "Plataforma/ConversorPixeles.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Shows a 16-bit 5:6:5 back buffer in an SDL window and converts mouse positions between the
// window and that buffer. Configuring the screen picks one of two paths, a hardware renderer with
// a streaming texture or the window's surface filled by the converter, and presenting follows the
// one picked. Both paths and the coordinate conversions place the picture with Vista, so a pointer
// position matches what is drawn under it. Video is started first, then the window, then the
// screen; they are released the other way round, and all state lives in file globals.
SDL_Window* g_ventana = nullptr;
// A mouse put over the window by PlataformaRatonSobreVentana, in back-buffer pixels.
bool g_ratonPuesto = false;
int32_t g_ratonPuestoX = 0, g_ratonPuestoY = 0;
// The focus put by PlataformaVentanaFocoPuesto.
bool g_focoPuesto = false;
SDL_Renderer* g_render = nullptr;
SDL_Texture* g_textura = nullptr;
// Without a renderer: the window surface, and whether its borders around the picture are cleared.
bool g_porSuperficie = false;
// Kept only to be compared with the current surface; SDL owns it and it is not freed here.
SDL_Surface* g_superficieLimpia = nullptr;
int g_limpiaAncho = 0, g_limpiaAlto = 0;
// Size of the back buffer, 0 while no screen is configured. Scaling, clipping and row copies all
// rely on it matching the pixels passed in.
int32_t g_ancho = 0;
int32_t g_alto = 0;
bool g_videoIniciado = false;

// Counts attempts, including those that then fail; presents skipped by g_sinPresentar or clipped
// away entirely are not counted.
int64_t g_presentados = 0;
bool g_sinPresentar = false;

// While set, each present also reads the finished output, borders included, into g_presentado.
bool g_guardar = false;
std::vector<uint16_t> g_presentado;
int32_t g_presAncho = 0, g_presAlto = 0;
SDL_Rect g_presVista = {0, 0, 0, 0};

// Where the back buffer lies in an output of ow × oh: as large as fits, aspect kept, centred.
SDL_Rect Vista(int ow, int oh) {
    SDL_Rect r = {0, 0, ow, oh};
    if (g_ancho <= 0 || g_alto <= 0 || ow <= 0 || oh <= 0) return r;
    // Compares the two aspect ratios by cross products, in 64 bits so they cannot overflow. For
    // 640 x 480 in 1920 x 1080, 921600 exceeds 691200, so the height limits: the view is 1080 *
    // 640 / 480 = 1440 wide and starts at x = 240.
    if (int64_t(ow) * g_alto <= int64_t(oh) * g_ancho) {
        r.w = ow;
        r.h = int(int64_t(ow) * g_alto / g_ancho);
    } else {
        r.h = oh;
        r.w = int(int64_t(oh) * g_ancho / g_alto);
    }
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
}

// Division rounded down, where C++ rounds towards zero. A point just left of the picture must give
// -1, not pixel 0: -1 / 3 is -1 here. The divisor must not be 0.
int32_t DivSuelo(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return int32_t(q);
}

// A graphics device the kernel offers: a DRM render node or the proprietary driver's control node.
// Without one every OpenGL is a software rasteriser, and merely trying it loads one.
bool HayDispositivoGrafico() {
    if (access("/dev/nvidiactl", F_OK) == 0) return true;
    DIR* d = opendir("/dev/dri");
    // No directory counts as no device.
    if (!d) return false;
    bool hay = false;
    while (dirent* e = readdir(d))
        if (std::strncmp(e->d_name, "renderD", 7) == 0) hay = true;
    closedir(d);
    return hay;
}

// An OpenGL renderer drawn by a software rasteriser is no faster than our own copy and costs a
// dozen threads and tens of megabytes.
bool RenderEsSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    // A renderer that cannot be queried is treated as software, which sends the caller to the
    // surface path.
    if (SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return true;
    // Only the OpenGL family, whose SDL names begin with "opengl", can hide a software rasteriser
    // behind the accelerated flag; other accelerated drivers are accepted as they are.
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using FuncionCadena = const unsigned char* (*)(unsigned);
    // Looked up through SDL, so the program need not link to OpenGL. The call answers for the
    // context current on this thread, so it belongs right after the renderer is created.
    auto f = reinterpret_cast<FuncionCadena>(SDL_GL_GetProcAddress("glGetString"));
    const char* nombre = f ? reinterpret_cast<const char*>(f(0x1F01 /* GL_RENDERER */)) : nullptr;
    if (!nombre) return true;
    for (const char* s : {"llvmpipe", "softpipe", "swrast", "Software", "software"})
        if (std::strstr(nombre, s)) return true;
    return false;
}

// The converter for a surface's format, prepared when the format or its palette changes; null for
// formats it cannot write (palettes of fewer bits than a byte).
ConversorPixeles g_conversor;
// Format and colours together are the key of the prepared converter. The unknown format makes the
// first surface prepare it.
Uint32 g_formatoConversor = SDL_PIXELFORMAT_UNKNOWN;
std::vector<ColorPaleta> g_coloresConversor;

// The colours of a surface's palette, at most 256; none without one.
std::vector<ColorPaleta> ColoresDe(const SDL_Palette* paleta) {
    std::vector<ColorPaleta> colores;
    if (paleta && paleta->colors && paleta->ncolors > 0) {
        colores.resize(size_t(std::min(paleta->ncolors, 256)));
        for (size_t i = 0; i < colores.size(); i++)
            colores[i] = {paleta->colors[i].r, paleta->colors[i].g, paleta->colors[i].b};
    }
    return colores;
}

// Uses the same cap of 256 as ColoresDe; without it a longer palette would never match and the
// converter would be prepared again on every present. No palette matches only an empty list.
bool MismosColores(const SDL_Palette* paleta, const std::vector<ColorPaleta>& colores) {
    if (!paleta || !paleta->colors || paleta->ncolors <= 0) return colores.empty();
    if (size_t(std::min(paleta->ncolors, 256)) != colores.size()) return false;
    for (size_t i = 0; i < colores.size(); i++) {
        const SDL_Color& c = paleta->colors[i];
        if (c.r != colores[i].r || c.g != colores[i].g || c.b != colores[i].b) return false;
    }
    return true;
}

ConversorPixeles* ConversorPara(const SDL_PixelFormat* f) {
    // The key is stored before the preparation is tried, so a format the converter refuses is not
    // tried again at every present.
    if (f->format != g_formatoConversor || !MismosColores(f->palette, g_coloresConversor)) {
        g_formatoConversor = f->format;
        g_coloresConversor = ColoresDe(f->palette);
        bool preparado = false;
        if (f->palette) {
            preparado = f->BitsPerPixel == 8 && f->BytesPerPixel == 1 && f->palette->ncolors <= 256 &&
                        g_conversor.PreparaPaleta(g_coloresConversor.data(), int32_t(g_coloresConversor.size()));
        } else {
            FormatoPixeles p;
            p.bytes = f->BytesPerPixel;
            p.mascaraR = f->Rmask;
            p.mascaraG = f->Gmask;
            p.mascaraB = f->Bmask;
            p.mascaraA = f->Amask;
            preparado = g_conversor.Prepara(p);
        }
        // Drops what was prepared for the previous format; otherwise the test below could hand out
        // a converter for the wrong pixels.
        if (!preparado) g_conversor = ConversorPixeles();
    }
    return g_conversor.IsPreparado() ? &g_conversor : nullptr;
}

// Writes the picture into the window surface; the borders are cleared only when the surface is new.
int PresentaEnSuperficie(const void* pixeles, int32_t pitch, SDL_Rect& vista, SDL_Surface*& s, void* copia,
                         int32_t pitchCopia, bool& copiado) {
    // Asked for at every present because SDL replaces the surface when the window changes size.
    // The caller gets it through s to read the picture back.
    s = SDL_GetWindowSurface(g_ventana);
    if (!s) return 1;
    vista = Vista(s->w, s->h);
    const bool bordes = vista.w != s->w || vista.h != s->h;
    // The size is compared as well as the pointer, since a new surface may land at the address of
    // the old one.
    const bool nueva = s != g_superficieLimpia || s->w != g_limpiaAncho || s->h != g_limpiaAlto;
    if (bordes && nueva) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    g_superficieLimpia = s;
    g_limpiaAncho = s->w;
    g_limpiaAlto = s->h;
    // Rounding can leave no picture at all: 640 x 480 in an output 1 wide and 100 high gives a
    // height of 480 / 640 = 0. That is a success with nothing drawn, and the caller still makes
    // its copy.
    if (vista.w <= 0 || vista.h <= 0) return 0;
    if (ConversorPixeles* c = ConversorPara(s->format)) {
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return 1;
        // First byte of the view's top left corner. The converter then steps by the surface's own
        // pitch, which leaves the borders untouched.
        auto* destino = static_cast<uint8_t*>(s->pixels) + int64_t(vista.y) * s->pitch +
                        int64_t(vista.x) * s->format->BytesPerPixel;
        // Scales into the surface and can fill the caller's copy in the same pass; the result
        // tells whether the copy still has to be made.
        copiado = c->Imagen(pixeles, pitch, g_ancho, g_alto, destino, s->pitch, vista.w, vista.h, copia, pitchCopia);
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        return 0;
    }
    // A palette of fewer bits than a byte: only SDL maps colours to it.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixeles), g_ancho, g_alto, 16, pitch,
                                                          SDL_PIXELFORMAT_RGB565);
    // The temporary surface only wraps the caller's pixels, so freeing it below does not touch
    // them.
    if (!src) return 1;
    const bool directo = vista.w == g_ancho && vista.h == g_alto;
    int e = directo ? SDL_BlitSurface(src, nullptr, s, &vista) : SDL_BlitScaled(src, nullptr, s, &vista);
    SDL_FreeSurface(src);
    return e != 0 ? 1 : 0;
}

// Under X a full-screen request is a message to the window manager; without one that follows the
// desktop conventions nobody answers it, and the window is laid over its display here instead.
// Xlib is the one SDL already loaded, looked up by name.
void CubreEscritorioSinGestorVentanas() {
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL checks this version before it fills the structure, so it must be set first.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(g_ventana, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return;
    // RTLD_NOLOAD gives a handle only if the library is already in the process. The handle still
    // counts as a reference, hence the dlclose at the end.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!xlib) return;
    using FInternAtom = Atom (*)(Display*, const char*, Bool);
    using FRaiz = Window (*)(Display*);
    using FPropiedad = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                               unsigned long*, unsigned char**);
    using FLibera = int (*)(void*);
    using FMueve = int (*)(Display*, Window, int, int, unsigned, unsigned);
    using FDescarga = int (*)(Display*);
    auto internAtom = reinterpret_cast<FInternAtom>(dlsym(xlib, "XInternAtom"));
    auto raiz = reinterpret_cast<FRaiz>(dlsym(xlib, "XDefaultRootWindow"));
    auto propiedad = reinterpret_cast<FPropiedad>(dlsym(xlib, "XGetWindowProperty"));
    auto libera = reinterpret_cast<FLibera>(dlsym(xlib, "XFree"));
    auto mueve = reinterpret_cast<FMueve>(dlsym(xlib, "XMoveResizeWindow"));
    auto descarga = reinterpret_cast<FDescarga>(dlsym(xlib, "XFlush"));
    if (internAtom && raiz && propiedad && libera && mueve && descarga) {
        Display* d = info.info.x11.display;
        bool gestor = false;
        // True asks for the atom only if it already exists. If no client ever made it, no
        // conforming window manager has run and the property need not be read.
        const Atom comprueba = internAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
        if (comprueba != 0) {
            Atom tipo = 0;
            int formato = 0;
            unsigned long n = 0, resto = 0;
            unsigned char* datos = nullptr;
            if (propiedad(d, raiz(d), comprueba, 0, 1, False, 33 /* XA_WINDOW */, &tipo, &formato, &n, &resto,
                          &datos) == 0 /* Success */) {
                // A conforming manager keeps exactly one window id in this property of the root
                // window.
                gestor = n == 1 && datos != nullptr;
                if (datos) libera(datos);
            }
        }
        int pantalla = SDL_GetWindowDisplayIndex(g_ventana);
        SDL_Rect b;
        if (!gestor && SDL_GetDisplayBounds(pantalla < 0 ? 0 : pantalla, &b) == 0 && b.w > 0 && b.h > 0) {
            mueve(d, info.info.x11.window, b.x, b.y, unsigned(b.w), unsigned(b.h));
            // Xlib queues requests; this sends the move now instead of at some later call.
            descarga(d);
        }
    }
    dlclose(xlib);
#endif
}

} // namespace

// Returns 0 at once when already started, so window creation can call it freely. The hints must be
// set before textures and window surfaces are made, as SDL reads them then.
int PlataformaVideoInicia() {
    if (g_videoIniciado) return 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    // "0" is nearest-pixel scaling, so an enlarged picture keeps hard pixel edges.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A window surface is the system's own framebuffer, never a texture of a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    g_videoIniciado = true;
    return 0;
}

// The window goes before the video subsystem it depends on.
void PlataformaVideoTermina() {
    if (!g_videoIniciado) return;
    PlataformaVentanaDestruye();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_videoIniciado = false;
}

// The window starts hidden and 1 x 1; PlataformaPantallaConfigura gives it its size and
// PlataformaVentanaMuestra shows it. With a window already there the call succeeds and the title
// is ignored.
int PlataformaVentanaCrea(const char* titulo) {
    if (g_ventana) return 0;
    if (PlataformaVideoInicia() != 0) return 1;
    g_ventana = SDL_CreateWindow(titulo, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1, SDL_WINDOW_HIDDEN);
    if (!g_ventana) return 1;
    // The program draws its own cursor.
    SDL_ShowCursor(SDL_DISABLE);
    return 0;
}

// Texture and renderer belong to the window and are released before it. The put mouse and focus
// are cleared too, so they do not carry over to a later window.
void PlataformaVentanaDestruye() {
    PlataformaPantallaLibera();
    if (g_ventana) SDL_DestroyWindow(g_ventana);
    g_ventana = nullptr;
    g_ratonPuesto = false;
    g_focoPuesto = false;
    g_presentado.clear();
    g_presAncho = g_presAlto = 0;
}

bool PlataformaVentanaExiste() { return g_ventana != nullptr; }

void PlataformaVentanaMuestra() {
    if (!g_ventana) return;
    // Showing a minimized window does not bring it back by itself.
    if (SDL_GetWindowFlags(g_ventana) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(g_ventana);
    SDL_ShowWindow(g_ventana);
}

void PlataformaVentanaMinimiza() {
    if (g_ventana) SDL_MinimizeWindow(g_ventana);
}

void PlataformaVentanaAlFrente() {
    if (!g_ventana) return;
    SDL_ShowWindow(g_ventana);
    SDL_RaiseWindow(g_ventana);
}

bool PlataformaVentanaTieneFoco() {
    return g_ventana && (g_focoPuesto || (SDL_GetWindowFlags(g_ventana) & SDL_WINDOW_INPUT_FOCUS) != 0);
}

// Does nothing without a window; once put, the focus holds until the window is destroyed, whatever
// the system reports.
void PlataformaVentanaFocoPuesto() { g_focoPuesto = g_ventana != nullptr; }

namespace {
bool g_ratonIgnorado = false;
// Until the first motion or button event over the window the system's mouse position is (0, 0),
// not where the pointer stands.
bool g_ratonConocido = false;
} // namespace

// After false, the position query fails unless the mouse is captured or put by the program, until
// true is passed again.
void PlataformaRatonConocido(bool conocido) { g_ratonConocido = conocido; }

void PlataformaIgnoraRaton(bool ignorar) { g_ratonIgnorado = ignorar; }

// Overrides the real mouse until the window is destroyed; a later call just moves it.
void PlataformaRatonSobreVentana(int32_t x, int32_t y) {
    g_ratonPuesto = g_ventana != nullptr;
    g_ratonPuestoX = x;
    g_ratonPuestoY = y;
}

bool PlataformaRatonEnVentana() {
    // A pointer the program put there counts even where the real mouse is ignored.
    if (!g_ventana) return false;
    if (g_ratonPuesto) return true;
    return !g_ratonIgnorado && (SDL_GetWindowFlags(g_ventana) & SDL_WINDOW_MOUSE_FOCUS) != 0;
}

bool PlataformaVentanaPantallaCompleta() {
    // The desktop mode is made of several bits, one shared with exclusive full screen, so all of
    // them must be compared.
    return g_ventana &&
           (SDL_GetWindowFlags(g_ventana) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void PlataformaVentanaPosicion(int32_t& x, int32_t& y) {
    int px = 0, py = 0;
    if (g_ventana) SDL_GetWindowPosition(g_ventana, &px, &py);
    x = px;
    y = py;
}

void PlataformaVentanaMueve(int32_t x, int32_t y) {
    if (g_ventana) SDL_SetWindowPosition(g_ventana, x, y);
}

void PlataformaMideEscritorio(PlataformaEscritorio& e) {
    // Starts from the defaults, so a query that fails leaves those values instead of old ones.
    e = PlataformaEscritorio{};
    if (!g_videoIniciado) return;
    int pantalla = g_ventana ? SDL_GetWindowDisplayIndex(g_ventana) : 0;
    if (pantalla < 0) pantalla = 0;
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(pantalla, &m) == 0) {
        e.ancho = m.w;
        e.alto = m.h;
        e.bits = int32_t(SDL_BITSPERPIXEL(m.format));
        // Some drivers report no format; a desktop that shows windows has at least true colour.
        if (e.bits == 0) e.bits = 32;
    }
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(pantalla, &r) == 0) {
        e.areaX = r.x;
        e.areaY = r.y;
        e.areaAncho = r.w;
        e.areaAlto = r.h;
    } else {
        e.areaAncho = e.ancho;
        e.areaAlto = e.alto;
    }
    int arriba = 0, izquierda = 0, abajo = 0, derecha = 0;
    // The borders come off the usable area, leaving the room for the window's contents. A usable
    // 1920 x 1040 with a top border of 30 and 1 on the other sides gives 1918 x 1009.
    if (g_ventana && SDL_GetWindowBordersSize(g_ventana, &arriba, &izquierda, &abajo, &derecha) == 0) {
        e.areaAncho -= izquierda + derecha;
        e.areaAlto -= arriba + abajo;
    }
}

// Drops the old screen before anything else, so a failure leaves none configured. The caller's
// size is that of the back buffer; in full screen the window takes the desktop's size and Vista
// scales between them.
int PlataformaPantallaConfigura(int32_t ancho, int32_t alto, bool pantallaCompleta) {
    PlataformaPantallaLibera();
    if (!g_ventana || ancho <= 0 || alto <= 0) return 1;
    if (pantallaCompleta) {
        if (SDL_SetWindowFullscreen(g_ventana, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return 1;
        CubreEscritorioSinGestorVentanas();
    } else {
        // Full screen is left first so that the size applies to the ordinary window.
        SDL_SetWindowFullscreen(g_ventana, 0);
        SDL_SetWindowSize(g_ventana, ancho, alto);
    }
    g_ancho = ancho;
    g_alto = alto;
    // Dummy and offscreen drivers have no accelerated renderer to try.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A render driver chosen through SDL's hint is tried even where no graphics device is found.
    const bool probar = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
                        (HayDispositivoGrafico() || SDL_GetHint(SDL_HINT_RENDER_DRIVER));
    g_render = probar ? SDL_CreateRenderer(g_ventana, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (g_render && RenderEsSoftware(g_render)) {
        // SDL does not allow a window surface on a window that has a renderer, so the renderer is
        // destroyed before falling back; the same holds below when the texture fails.
        SDL_DestroyRenderer(g_render);
        g_render = nullptr;
    }
    if (g_render) {
        g_textura = SDL_CreateTexture(g_render, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, ancho, alto);
        if (g_textura) return 0;
        SDL_DestroyRenderer(g_render);
        g_render = nullptr;
    }
    // Forgets the cleared surface, so the first present clears the borders.
    g_superficieLimpia = nullptr;
    if (!SDL_GetWindowSurface(g_ventana)) {
        g_ancho = g_alto = 0;
        return 1;
    }
    g_porSuperficie = true;
    return 0;
}

// The texture goes before its renderer, which would otherwise free it and leave the pointer
// dangling. The window itself stays.
void PlataformaPantallaLibera() {
    if (g_textura) SDL_DestroyTexture(g_textura);
    if (g_render) SDL_DestroyRenderer(g_render);
    g_textura = nullptr;
    g_render = nullptr;
    g_porSuperficie = false;
    g_superficieLimpia = nullptr;
    g_ancho = g_alto = 0;
}

bool PlataformaPantallaConfigurada() { return g_textura != nullptr || g_porSuperficie; }

namespace {
int SubeTextura(const void* pixeles, int32_t pitch, int32_t x, int32_t y, int32_t ancho, int32_t alto,
                void* copia = nullptr, int32_t pitchCopia = 0);
int MuestraTextura();

// The picture's rows into the copy the caller keeps.
void CopiaFilas(const void* pixeles, int32_t pitch, void* copia, int32_t pitchCopia) {
    // Goes row by row because the two pitches may differ; each pixel is two bytes.
    for (int32_t f = 0; f < g_alto; f++)
        std::memcpy(static_cast<uint8_t*>(copia) + int64_t(f) * pitchCopia,
                    static_cast<const uint8_t*>(pixeles) + int64_t(f) * pitch, size_t(g_ancho) * 2);
}

int Presenta(const void* pixeles, int32_t pitch, void* copia, int32_t pitchCopia, bool& copiado);
} // namespace

void PlataformaPantallaSinPresentar(bool sinPresentar) { g_sinPresentar = sinPresentar; }

int64_t PlataformaPantallaNumPresentados() { return g_presentados; }

int PlataformaPantallaPresenta(const void* pixeles, int32_t pitch, void* copia, int32_t pitchCopia) {
    if (!pixeles) return 1;
    bool copiado = false;
    // The copy is made even when presenting is switched off or fails, so a caller that works from
    // it always has the current picture, provided pixeles is not null.
    const int r = g_sinPresentar ? 0 : Presenta(pixeles, pitch, copia, pitchCopia, copiado);
    if (copia && !copiado) CopiaFilas(pixeles, pitch, copia, pitchCopia);
    return r;
}

namespace {

int Presenta(const void* pixeles, int32_t pitch, void* copia, int32_t pitchCopia, bool& copiado) {
    g_presentados++;
    if (g_porSuperficie) {
        SDL_Rect vista;
        SDL_Surface* s = nullptr;
        if (PresentaEnSuperficie(pixeles, pitch, vista, s, copia, pitchCopia, copiado) != 0) return 1;
        if (g_guardar) {
            // Taken from the surface before the window is updated. The buffer is packed, with rows
            // of s->w * 2 bytes.
            g_presentado.assign(size_t(s->w) * size_t(s->h), 0);
            if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB565,
                                  g_presentado.data(), s->w * 2) == 0) {
                g_presAncho = s->w;
                g_presAlto = s->h;
                g_presVista = vista;
            } else {
                // An empty buffer is how PlataformaPantallaLeePresentado knows there is nothing to
                // give, so a failed reading must not leave an older picture.
                g_presentado.clear();
                g_presAncho = g_presAlto = 0;
            }
        }
        return SDL_UpdateWindowSurface(g_ventana) == 0 ? 0 : 1;
    }
    if (!g_render || !g_textura) return 1;
    if (SubeTextura(pixeles, pitch, 0, 0, g_ancho, g_alto, copia, pitchCopia) != 0) return 1;
    // The upload has already filled the copy, so the caller must not copy the rows again.
    copiado = copia != nullptr;
    return MuestraTextura();
}

} // namespace

int PlataformaPantallaPresentaRect(const void* pixeles, int32_t pitch, int32_t x, int32_t y, int32_t ancho,
                                   int32_t alto) {
    // pixeles is the start of the whole back buffer, not of the rectangle; the surface path and
    // the offset below both count on that.
    if (!pixeles) return 1;
    if (g_sinPresentar) return 0;
    // The window surface path scales the whole picture anyway.
    if (g_porSuperficie) return PlataformaPantallaPresenta(pixeles, pitch);
    if (!g_render || !g_textura) return 1;
    // Clips the rectangle to the back buffer: x = -10 with a width of 50 becomes columns 0 to 39.
    // One that falls wholly outside is a success with nothing shown.
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int32_t x1 = std::min(x + ancho, g_ancho), y1 = std::min(y + alto, g_alto);
    if (x1 <= x0 || y1 <= y0) return 0;
    g_presentados++;
    const uint8_t* origen = static_cast<const uint8_t*>(pixeles) + int64_t(y0) * pitch + int64_t(x0) * 2;
    if (SubeTextura(origen, pitch, x0, y0, x1 - x0, y1 - y0) != 0) return 1;
    // The whole texture is drawn again; the parts outside the rectangle still hold what earlier
    // calls uploaded.
    return MuestraTextura();
}

namespace {

int SubeTextura(const void* pixeles, int32_t pitch, int32_t x, int32_t y, int32_t ancho, int32_t alto, void* copia,
                int32_t pitchCopia) {
    SDL_Rect r{x, y, ancho, alto};
    void* destino = nullptr;
    int pitchTextura = 0;
    // Locked memory is for writing only and may not hold the old pixels, so the whole rectangle
    // has to be written before unlocking.
    if (SDL_LockTexture(g_textura, &r, &destino, &pitchTextura) != 0) return 1;
    // The texture is 5:6:5 too: the converter copies each row into it and into the copy in one pass.
    static ConversorPixeles copiador;
    if (!copiador.IsPreparado()) copiador.Prepara({2, 0xF800, 0x07E0, 0x001F, 0});
    // Source and destination sizes are equal, so this copies without scaling.
    copiador.Imagen(pixeles, pitch, ancho, alto, destino, pitchTextura, ancho, alto, copia, pitchCopia);
    SDL_UnlockTexture(g_textura);
    return 0;
}

int MuestraTextura() {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(g_render, &ow, &oh) != 0) return 1;
    SDL_Rect vista = Vista(ow, oh);
    // A picture that covers the output needs no clear.
    if (vista.w != ow || vista.h != oh) {
        SDL_SetRenderDrawColor(g_render, 0, 0, 0, 255);
        SDL_RenderClear(g_render);
    }
    if (SDL_RenderCopy(g_render, g_textura, nullptr, &vista) != 0) return 1;
    // Read before SDL_RenderPresent, after which the contents of the render target are no longer
    // defined.
    if (g_guardar && ow > 0 && oh > 0) {
        g_presentado.assign(size_t(ow) * size_t(oh), 0);
        if (SDL_RenderReadPixels(g_render, nullptr, SDL_PIXELFORMAT_RGB565, g_presentado.data(), ow * 2) == 0) {
            g_presAncho = ow;
            g_presAlto = oh;
            g_presVista = vista;
        } else {
            g_presentado.clear();
            g_presAncho = g_presAlto = 0;
        }
    }
    SDL_RenderPresent(g_render);
    return 0;
}

} // namespace

// Turning it on saves nothing until the next present; turning it off drops the saved picture.
void PlataformaPantallaGuardaPresentado(bool guardar) {
    g_guardar = guardar;
    if (!guardar) {
        g_presentado.clear();
        g_presAncho = g_presAlto = 0;
    }
}

bool PlataformaPantallaLeePresentado(std::vector<uint16_t>& pixeles, int32_t& ancho, int32_t& alto, int32_t& vistaX,
                                     int32_t& vistaY, int32_t& vistaAncho, int32_t& vistaAlto) {
    // The output arguments stay as they were when there is no saved picture.
    if (g_presentado.empty()) return false;
    pixeles = g_presentado;
    ancho = g_presAncho;
    alto = g_presAlto;
    vistaX = g_presVista.x;
    vistaY = g_presVista.y;
    vistaAncho = g_presVista.w;
    vistaAlto = g_presVista.h;
    return true;
}

namespace {

// The window's output pixels and its size in points; false when there is no shown picture to map.
bool TamanosVentana(int& ow, int& oh, int& vw, int& vh) {
    if (!g_ventana || !PlataformaPantallaConfigurada() || g_ancho <= 0 || g_alto <= 0) return false;
    ow = oh = vw = vh = 0;
    if (g_render)
        SDL_GetRendererOutputSize(g_render, &ow, &oh);
    else
        SDL_GetWindowSizeInPixels(g_ventana, &ow, &oh);
    SDL_GetWindowSize(g_ventana, &vw, &vh);
    // Callers divide by all four sizes, so a zero in one of them must stop the conversion.
    return ow > 0 && oh > 0 && vw > 0 && vh > 0;
}

} // namespace

// Leaves the coordinates as they are when no picture is shown. A point over the borders gives
// values outside the back buffer; nothing is clamped.
void PlataformaVentanaALogico(int32_t& x, int32_t& y) {
    int ow, oh, vw, vh;
    if (!TamanosVentana(ow, oh, vw, vh)) return;
    // Window points to output pixels (they differ on scaled desktops), then undo the view.
    int64_t px = int64_t(x) * ow / vw, py = int64_t(y) * oh / vh;
    SDL_Rect v = Vista(ow, oh);
    if (v.w <= 0 || v.h <= 0) return;
    // With 640 x 480 shown 1440 wide at x = 240, output x = 960 gives 720 * 640 / 1440 = 320,
    // while x = 100 gives -62.2, rounded down to -63.
    x = DivSuelo((px - v.x) * g_ancho, v.w);
    y = DivSuelo((py - v.y) * g_alto, v.h);
}

void PlataformaLogicoAVentana(int32_t& x, int32_t& y) {
    int ow, oh, vw, vh;
    if (!TamanosVentana(ow, oh, vw, vh)) return;
    SDL_Rect v = Vista(ow, oh);
    // The reverse of the above: 320 gives 240 + 320 * 1440 / 640 = 960 in the same view.
    const int64_t px = v.x + int64_t(x) * v.w / g_ancho, py = v.y + int64_t(y) * v.h / g_alto;
    const int64_t wx = px * vw / ow, wy = py * vh / oh;
    // The 64-bit result of an extreme input can exceed the 32-bit output, so it is limited instead
    // of wrapping.
    x = int32_t(std::clamp<int64_t>(wx, INT32_MIN, INT32_MAX));
    y = int32_t(std::clamp<int64_t>(wy, INT32_MIN, INT32_MAX));
}

// Sources are tried in order: the pointer put by the program, already in back-buffer pixels, then
// the real mouse unless it is ignored. On false, x and y are not changed.
bool PlataformaRatonEnVentana(int32_t& x, int32_t& y) {
    if (!g_ventana) return false;
    if (g_ratonPuesto) {
        x = g_ratonPuestoX;
        y = g_ratonPuestoY;
        return true;
    }
    if (g_ratonIgnorado) return false;
    bool captura = PlataformaRatonCapturado();
    // A captured mouse counts even outside the window; otherwise it must be over this window with
    // a position known from an event.
    if (!captura && (!g_ratonConocido || SDL_GetMouseFocus() != g_ventana)) return false;
    int mx = 0, my = 0;
    if (captura) {
        int wx = 0, wy = 0;
        // During capture the position is worked out from the desktop: the global pointer minus the
        // window's corner, which may be negative or beyond the window's size.
        SDL_GetGlobalMouseState(&mx, &my);
        SDL_GetWindowPosition(g_ventana, &wx, &wy);
        mx -= wx;
        my -= wy;
    } else {
        SDL_GetMouseState(&mx, &my);
    }
    x = mx;
    y = my;
    PlataformaVentanaALogico(x, y);
    return true;
}

void PlataformaRatonCaptura(bool capturar) { SDL_CaptureMouse(capturar ? SDL_TRUE : SDL_FALSE); }

bool PlataformaRatonCapturado() { return g_ventana && (SDL_GetWindowFlags(g_ventana) & SDL_WINDOW_MOUSE_CAPTURE) != 0; }

// Returns 1 for success and 0 for failure, the reverse of the integer results of the video and
// screen functions.
int PlataformaPortapapelesCopia(const char* texto) {
    if (!g_videoIniciado || !texto) return 0;
    return SDL_SetClipboardText(texto) == 0 ? 1 : 0;
}

bool PlataformaPortapapelesPega(std::vector<char>& texto) {
    if (!g_videoIniciado || !SDL_HasClipboardText()) return false;
    char* t = SDL_GetClipboardText();
    if (!t) return false;
    size_t n = std::strlen(t);
    // Stored without a closing zero; the size of the vector is the length. SDL allocated t, so it
    // must be given back with SDL_free.
    texto.assign(t, t + n);
    SDL_free(t);
    // An empty text counts as nothing to paste, though the vector has been emptied by then.
    return n > 0;
}
