// The display: one window, its renderer and a streaming 5:6:5 texture that shows the back buffer,
// scaled to the window with its aspect kept. Full screen uses the desktop mode and a logical size.
#pragma once

#include <cstdint>
#include <vector>

// What the desktop offers: its size and depth and the work area a window can use.
struct PlataformaEscritorio {
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bits = 0;
    int32_t areaX = 0;
    int32_t areaY = 0;
    int32_t areaAncho = 0;
    int32_t areaAlto = 0;
};

// Starts the video subsystem (the driver chosen by SDL_VIDEODRIVER). 0 on success.
int PlataformaVideoInicia();
void PlataformaVideoTermina();

// The one window: created hidden, with the system cursor hidden over it. 0 on success.
int PlataformaVentanaCrea(const char* titulo);
void PlataformaVentanaDestruye();
bool PlataformaVentanaExiste();
void PlataformaVentanaMuestra();
void PlataformaVentanaMinimiza();
void PlataformaVentanaAlFrente();
bool PlataformaVentanaTieneFoco();
// From now on the window counts as focused, whatever the system says, until it is destroyed: the
// keys a script puts down steer the game as a player's at the focused window do.
void PlataformaVentanaFocoPuesto();
// The mouse is over the window.
bool PlataformaRatonEnVentana();
// From now on the mouse counts as outside the window, wherever it is (runs without a player).
void PlataformaIgnoraRaton(bool ignorar);
// From now on the mouse counts as over the main window at this back-buffer point, whatever the
// system says, until the window is destroyed (in-process tests under the dummy driver).
void PlataformaRatonSobreVentana(int32_t x, int32_t y);
void PlataformaVentanaPosicion(int32_t& x, int32_t& y);
void PlataformaVentanaMueve(int32_t x, int32_t y);
void PlataformaMideEscritorio(PlataformaEscritorio& e);
// The window is asked to cover the desktop at the desktop's own mode.
bool PlataformaVentanaPantallaCompleta();

// Builds the renderer and the texture for a back buffer of ancho × alto, in a window of that
// client size or full screen over the desktop. 0 on success, 1 on failure (nothing kept).
int PlataformaPantallaConfigura(int32_t ancho, int32_t alto, bool pantallaCompleta);
// Releases the texture and the renderer; the window stays.
void PlataformaPantallaLibera();
bool PlataformaPantallaConfigurada();
// Shows a 5:6:5 picture of the configured size. 0 on success, 1 on failure. With "copia", the
// picture is also copied there (rows of the same size), presented or not, read once for both.
int PlataformaPantallaPresenta(const void* pixeles, int32_t pitch, void* copia = nullptr, int32_t pitchCopia = 0);
// Shows the same picture again after a change inside the rectangle: only that part of the texture
// is uploaded. 0 on success, 1 on failure.
int PlataformaPantallaPresentaRect(const void* pixeles, int32_t pitch, int32_t x, int32_t y, int32_t ancho,
                                   int32_t alto);

// From now on pictures handed to the presents above are dropped at once, unconverted (runs without
// a player); false shows them again.
void PlataformaPantallaSinPresentar(bool sinPresentar);
// Pictures shown since the program started, whole or in part; dropped ones do not count.
int64_t PlataformaPantallaNumPresentados();

// Keeps a copy of every presented output from now on (tests); false stops it.
void PlataformaPantallaGuardaPresentado(bool guardar);
// The last presented output as 5:6:5 pixels of the whole window, with the rectangle where the
// back buffer lies inside it. False when nothing was kept.
bool PlataformaPantallaLeePresentado(std::vector<uint16_t>& pixeles, int32_t& ancho, int32_t& alto, int32_t& vistaX,
                                     int32_t& vistaY, int32_t& vistaAncho, int32_t& vistaAlto);

// The mouse over the window, in back-buffer coordinates. False when the pointer is not over it,
// or when the system has not yet told where it is over it.
bool PlataformaRatonEnVentana(int32_t& x, int32_t& y);
// The system told (true) where the mouse is over the window, or that it left it (false).
void PlataformaRatonConocido(bool conocido);
// Window pixels to back-buffer coordinates (the scaling of the picture undone).
void PlataformaVentanaALogico(int32_t& x, int32_t& y);
// Back-buffer coordinates to window points (the picture's scaling applied).
void PlataformaLogicoAVentana(int32_t& x, int32_t& y);
void PlataformaRatonCaptura(bool capturar);
bool PlataformaRatonCapturado();

// The clipboard as plain text. Copy: 1 on success, 0 when it cannot be had. Paste: false when
// it holds no text.
int PlataformaPortapapelesCopia(const char* texto);
bool PlataformaPortapapelesPega(std::vector<char>& texto);
