/*
 * Entry point: runs the application without passing on the command-line arguments.
 */
#include "Application.h"

int main(int, char **)
{
    return runApplication();
}
