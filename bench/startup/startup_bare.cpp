// The bare SDL program the start-up benchmark measures the client against: SDL's video brought
// up (the dummy driver, as headless), a software renderer on a surface of the client's content
// size (750 x 1334, ARGB8888), one clear and one full-screen copy of an image, the time from the
// clock reading it was started with (its third argument, CLOCK_MONOTONIC ms) to that frame.
//   startup_bare --child bare START_MS [ignored]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "bench/clock.h"

// A bare SDL program's first frame into a target of the client's size and pixel format.
int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const double startMs = std::atof(argv[3]);
    std::printf("phase main %.3f\n", benchclock::wallMs() - startMs);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    std::printf("phase engine %.3f\n", benchclock::wallMs() - startMs);
    const int w = 750, h = 1334;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target || !picture) return 2;
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 120, 80, 40));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* tex = r ? SDL_CreateTextureFromSurface(r, picture) : nullptr;
    if (!tex) return 2;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, tex, nullptr, nullptr);
    SDL_RenderPresent(r);
    std::printf("%.3f\n", benchclock::wallMs() - startMs);
    std::fflush(stdout);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(target);
    SDL_Quit();
    return 0;
}
